/*
 * Edits one event's reaction byte through eight check boxes, which are made on first use.
 * ShowEvent keeps the entry and turns the byte into an EventBoxes state through OpenedBoxes. Each
 * click hands its box's bit to ClickedBoxes, which gives the next state, and ShowBoxes draws each
 * box's visibility, enabling and tick from that state. EditEvent runs the dialog modally and
 * writes StoredByte into the model only on OK.
 */
#include "ReactionDialog.h"

#include "CatalogSetting.h"
#include "DialogWidgets.h"
#include "SettingsModel.h"

#include <QCheckBox>

namespace {
// The box of a bit carries the bit's caption in an input's reaction set,
// which offers every bit.
QString BoxCaption(ReactionBit bit)
{
    return BitCaption(EditedSetting(QStringLiteral("inputs.1.on.reaction")), bit);
}

QString WindowCaption(const SettingEntry& entry)
{
    const SettingEvent& event = entry.eventOf;
    // Input events are captioned by input and reaction number; every other source goes through
    // SpecialCaption, which gives an empty title for sources other than tamper and blocking.
    return event.source == EventSource::Input ? TFconfigNumberWeRe::InputCaption(event.number, event.reaction)
                                              : TFconfigNumberWeRe::SpecialCaption(event.number, event.reaction);
}
}

TFconfigNumberWeRe::TFconfigNumberWeRe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FconfigNumberWeRe"));
    setFixedSize(375, 243);
}

void TFconfigNumberWeRe::setVisible(bool visible)
{
    // Building before the base call also gives boxes to a dialog shown without ShowEvent.
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TFconfigNumberWeRe::ensureBuilt()
{
    // m_boxes starts all null and the loop fills every slot, so the first pointer alone tells
    // whether the controls exist.
    if (m_boxes.front().first)
        return;
    struct Box {
        const char* name;
        ReactionBit bit;
        int left;
        int top;
    };
    // In tab order.
    const Box boxes[] = {
        {"ChBNoActiv", Inactive, 32, 16},
        {"ChBTimeRaport", SpecialFunction, 184, 40},
        {"ChBTimeOFFWy1", AcousticAlarm, 184, 64},
        {"ChBTimeOFFWy2", LightAlarm, 184, 88},
        {"ChBONwy1IN", Output1On, 40, 48},
        {"ChBOFFwy1In", Output1Off, 40, 72},
        {"ChBonWy2In", Output2On, 40, 96},
        {"ChBOFFWY2iN", Output2Off, 40, 120},
    };
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const Box& b = boxes[i];
        QCheckBox* box = MakeDialogCheckBox(this, QLatin1String(b.name), BoxCaption(b.bit), b.left, b.top);
        // Slot i takes box i, so m_boxes keeps the table's tab order.
        m_boxes[i] = {box, b.bit};
        if (previous)
            setTabOrder(previous, box);
        previous = box;
        const std::uint8_t mask = b.bit;
        connect(box, &QCheckBox::clicked, this, [this, mask] { BoxClicked(mask); });
    }
    AddOkAndCancel(this, previous, {264, 168}, {24, 168});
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

void TFconfigNumberWeRe::ShowEvent(const SettingEntry& entry, std::uint8_t byte)
{
    ensureBuilt();
    m_entry = &entry;
    setWindowTitle(WindowCaption(entry));
    m_shown = OpenedBoxes(entry, byte, EventUsers{});
    ShowBoxes();
}

bool TFconfigNumberWeRe::EditEvent(SettingsModel& model, const SettingEntry& entry)
{
    ShowEvent(entry, EventSetByte(entry, model.settings()));
    if (exec() != QDialog::Accepted)
        return false;
    model.setNumber(entry, StoredByte());
    return true;
}

std::uint8_t TFconfigNumberWeRe::StoredByte() const
{
    // Before any event is shown there is no entry to store through, so only the Inactive bit comes
    // back.
    return m_entry ? ::StoredByte(*m_entry, m_shown) : std::uint8_t(Inactive);
}

void TFconfigNumberWeRe::BoxClicked(std::uint8_t mask)
{
    // ShowBoxes runs even without an entry, so the box's own toggle is put back to the tick
    // m_shown holds.
    if (m_entry)
        m_shown = ClickedBoxes(*m_entry, m_shown, mask);
    ShowBoxes();
}

void TFconfigNumberWeRe::ShowBoxes()
{
    for (const auto& [box, mask] : m_boxes) {
        box->setVisible(m_shown.shown & mask);
        box->setEnabled(m_shown.enabled & mask);
        box->setChecked(m_shown.ticked & mask);
    }
}
