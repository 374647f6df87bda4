#include "NotificationDialog.h"

#include "CatalogSetting.h"
#include "DialogWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int UserRowTop[4] = {32, 80, 128, 168};

// A user without a name is shown as on the phone numbers page ("Użytkownik 2").
QString UserTitle(int u)
{
    return EditedSetting(QStringLiteral("users.%1.name").arg(u)).group;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}
}

TFConfigWorkWeRe::TFConfigWorkWeRe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FConfigWorkWeRe"));
    setFixedSize(251, 284);

    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("SMS"), 104, 8);
    Label6 = MakeLabel(this, QStringLiteral("Label6"), QStringLiteral("CLIP"), 168, 8);
    for (int u = 1; u <= 4; ++u) {
        const int top = UserRowTop[u - 1];
        m_user[u - 1] = MakeLabel(this, QStringLiteral("Luser%1").arg(u), UserTitle(u), 24, top);
        m_user[u - 1]->setFixedWidth(80);
        m_sms[u - 1] = MakeDialogCheckBox(this, QStringLiteral("ChBUS%1SMS").arg(u), QString(), 112, top);
        m_clip[u - 1] = MakeDialogCheckBox(this, QStringLiteral("ChBUS%1Clip").arg(u), QString(), 168, top);
    }
    BitBtn1 = MakeDialogButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), 152, 216);
    BitBtn2 = MakeDialogButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Anuluj"), 8, 216);
    BitBtn1->setDefault(true);

    QWidget* previous = nullptr;
    for (int u = 1; u <= 4; ++u) {
        for (QWidget* box : {static_cast<QWidget*>(m_sms[u - 1]), static_cast<QWidget*>(m_clip[u - 1])}) {
            if (previous)
                setTabOrder(previous, box);
            previous = box;
        }
    }
    setTabOrder(previous, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFConfigWorkWeRe::InputCaption(int n, int m)
{
    return QStringLiteral("Reakcje Wejscie:%1 Reakcja:%2").arg(n).arg(m);
}

QString TFConfigWorkWeRe::SpecialCaption(int k, int m)
{
    QString source;
    switch (k) {
    case Output1Source: source = QStringLiteral(" wyjścia 1"); break;
    case Output2Source: source = QStringLiteral(" wyjścia 2"); break;
    case TamperSource: source = QStringLiteral(" Wejścia sabotażowego"); break;
    case BlockingSource: source = QStringLiteral(" Wejścia blokującego"); break;
    default: return {};
    }
    return QStringLiteral("Reakcja %1").arg(m) + source;
}

void TFConfigWorkWeRe::ShowClipColumn(bool visible)
{
    Label6->setVisible(visible);
    for (QCheckBox* box : m_clip)
        box->setVisible(visible);
}

void TFConfigWorkWeRe::LoadNotificationSet(TNotificationSet set)
{
    for (int u = 1; u <= 4; ++u) {
        m_sms[u - 1]->setChecked(set & SmsBit(u));
        m_clip[u - 1]->setChecked(set & ClipBit(u));
    }
}

void TFConfigWorkWeRe::ShowUser(int u, const QString& name, const QString& number)
{
    const QString label = name.isEmpty() ? UserTitle(u) : name;
    m_user[u - 1]->setText(label);
    m_sms[u - 1]->setAccessibleName(label + QStringLiteral(" SMS"));
    m_clip[u - 1]->setAccessibleName(label + QStringLiteral(" CLIP"));
    const bool hasNumber = !number.isEmpty();
    for (QCheckBox* box : {m_sms[u - 1], m_clip[u - 1]}) {
        box->setEnabled(hasNumber);
        if (!hasNumber)
            box->setChecked(false);
    }
}

TNotificationSet TFConfigWorkWeRe::ComposedNotificationSet() const
{
    std::uint8_t set = 0;
    for (int u = 1; u <= 4; ++u) {
        if (m_sms[u - 1]->isChecked())
            set |= SmsBit(u);
        if (m_clip[u - 1]->isChecked())
            set |= ClipBit(u);
    }
    return set;
}

bool TFConfigWorkWeRe::EditNotificationSet(TNotificationSet& set)
{
    if (exec() != QDialog::Accepted)
        return false;
    set = ComposedNotificationSet();
    return true;
}
