#include "ReactionDialog.h"

#include "CatalogSetting.h"
#include "DialogWidgets.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
// The box of a bit carries the bit's caption in an input's reaction set,
// which offers every bit.
QString BoxCaption(ReactionBit bit)
{
    return BitCaption(EditedSetting(QStringLiteral("inputs.1.on.reaction")), bit);
}
}

TFconfigNumberWeRe::TFconfigNumberWeRe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FconfigNumberWeRe"));
    setFixedSize(375, 243);

    ChBNoActiv = MakeDialogCheckBox(this, QStringLiteral("ChBNoActiv"), BoxCaption(Inactive), 32, 16);
    ChBTimeRaport = MakeDialogCheckBox(this, QStringLiteral("ChBTimeRaport"), BoxCaption(SpecialFunction), 184, 40);
    ChBTimeOFFWy1 = MakeDialogCheckBox(this, QStringLiteral("ChBTimeOFFWy1"), BoxCaption(AcousticAlarm), 184, 64);
    ChBTimeOFFWy2 = MakeDialogCheckBox(this, QStringLiteral("ChBTimeOFFWy2"), BoxCaption(LightAlarm), 184, 88);
    ChBONwy1IN = MakeDialogCheckBox(this, QStringLiteral("ChBONwy1IN"), BoxCaption(Output1On), 40, 48);
    ChBOFFwy1In = MakeDialogCheckBox(this, QStringLiteral("ChBOFFwy1In"), BoxCaption(Output1Off), 40, 72);
    ChBonWy2In = MakeDialogCheckBox(this, QStringLiteral("ChBonWy2In"), BoxCaption(Output2On), 40, 96);
    ChBOFFWY2iN = MakeDialogCheckBox(this, QStringLiteral("ChBOFFWY2iN"), BoxCaption(Output2Off), 40, 120);
    BitBtn1 = MakeDialogButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), 264, 168);
    BitBtn2 = MakeDialogButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Anuluj"), 24, 168);
    BitBtn1->setDefault(true);

    const QWidget* order[] = {ChBNoActiv, ChBTimeRaport, ChBTimeOFFWy1, ChBTimeOFFWy2, ChBONwy1IN,
                              ChBOFFwy1In, ChBonWy2In, ChBOFFWY2iN, BitBtn1, BitBtn2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChBNoActiv, &QCheckBox::toggled, this, [this] { ChBNoActivClick(); });
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
        {ChBONwy1IN, ChBOFFwy1In}, {ChBOFFwy1In, ChBONwy1IN}, {ChBonWy2In, ChBOFFWY2iN}, {ChBOFFWY2iN, ChBonWy2In}};
    for (const auto& [box, partner] : pairs)
        connect(box, &QCheckBox::toggled, this, [this, box, partner] { OutputBoxClick(box, partner); });
}

QString TFconfigNumberWeRe::InputCaption(int n, int m)
{
    return QStringLiteral("konfig wejscia %1 reakcji %2").arg(n).arg(m);
}

QString TFconfigNumberWeRe::SpecialCaption(int k, int m)
{
    switch (k) {
    case TamperSource: return QStringLiteral("wejście sabotażowe reakcja %1").arg(m);
    case BlockingSource: return QStringLiteral("wejście blokujące reakcja %1").arg(m);
    default: return {};
    }
}

void TFconfigNumberWeRe::ShowOptionsFor(ReactionEventKind kind)
{
    // Only the boxes of the bits offered for this kind of event are shown;
    // hidden boxes still carry their bits through to the stored byte.
    const std::uint8_t offered = OfferedReactionBits(kind);
    ChBTimeRaport->setText(BoxCaption(SpecialFunction));
    ChBTimeOFFWy1->setText(BoxCaption(AcousticAlarm));
    ChBTimeOFFWy2->setText(BoxCaption(LightAlarm));
    ChBTimeRaport->setVisible(offered & SpecialFunction);
    ChBTimeOFFWy1->setVisible(offered & AcousticAlarm);
    ChBTimeOFFWy2->setVisible(offered & LightAlarm);
}

void TFconfigNumberWeRe::LoadReactionSet(TReactionSet set)
{
    ChBNoActiv->setChecked(set & Inactive);
    ChBOFFWY2iN->setChecked(set & Output2Off);
    ChBonWy2In->setChecked(set & Output2On);
    ChBOFFwy1In->setChecked(set & Output1Off);
    ChBONwy1IN->setChecked(set & Output1On);
    ChBTimeOFFWy2->setChecked(set & LightAlarm);
    ChBTimeOFFWy1->setChecked(set & AcousticAlarm);
    ChBTimeRaport->setChecked(set & SpecialFunction);
}

TReactionSet TFconfigNumberWeRe::ComposedReactionSet() const
{
    const std::pair<const QCheckBox*, ReactionBit> boxes[] = {
        {ChBNoActiv, Inactive},
        {ChBOFFWY2iN, Output2Off},
        {ChBonWy2In, Output2On},
        {ChBOFFwy1In, Output1Off},
        {ChBONwy1IN, Output1On},
        {ChBTimeOFFWy2, LightAlarm},
        {ChBTimeOFFWy1, AcousticAlarm},
        {ChBTimeRaport, SpecialFunction},
    };
    std::uint8_t ticked = 0;
    for (const auto& [box, bit] : boxes) {
        if (box->isChecked())
            ticked |= bit;
    }
    return ComposeReactionSet(ticked);
}

bool TFconfigNumberWeRe::EditReactionSet(TReactionSet& set)
{
    LoadReactionSet(set);
    if (exec() != QDialog::Accepted)
        return false;
    set = ComposedReactionSet();
    return true;
}

void TFconfigNumberWeRe::ChBNoActivClick()
{
    m_suppressOutputRule = true;
    const bool inactive = ChBNoActiv->isChecked();
    for (QCheckBox* box : {ChBTimeRaport, ChBTimeOFFWy1, ChBTimeOFFWy2, ChBONwy1IN, ChBOFFwy1In, ChBonWy2In, ChBOFFWY2iN})
        box->setEnabled(!inactive);
    if (inactive) {
        for (QCheckBox* box : {ChBONwy1IN, ChBOFFwy1In, ChBonWy2In, ChBOFFWY2iN, ChBTimeOFFWy1, ChBTimeOFFWy2})
            box->setChecked(false);
    }
    m_suppressOutputRule = false;
}

void TFconfigNumberWeRe::OutputBoxClick(QCheckBox* box, QCheckBox* partner)
{
    if (m_suppressOutputRule)
        return;
    partner->setEnabled(!box->isChecked());
    if (box->isChecked())
        partner->setChecked(false);
}
