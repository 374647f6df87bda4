/*
 * Builds and runs the one notification dialog. ensureBuilt lays out a user label, an SMS box and a
 * CLIP box for each of four users at fixed positions. ShowEvent loads an event's users and its box
 * state from the event set rules, each click asks those rules for the next state, and ShowBoxes
 * redraws every box from that state. EditEvent ties these to the model and writes the byte only
 * when OK closes the dialog.
 */
#include "NotificationDialog.h"

#include "DialogWidgets.h"
#include "SettingsModel.h"

#include <QCheckBox>
#include <QLabel>

namespace {
// Vertical positions of the four user rows, indexed by user number minus one.
constexpr int UserRowTop[4] = {32, 80, 128, 168};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QString WindowCaption(const SettingEntry& entry)
{
    const SettingEvent& event = entry.eventOf;
    // Inputs get the numbered input caption; every other source goes to SpecialCaption, which
    // gives an empty caption for a source it does not list.
    return event.source == EventSource::Input ? TFConfigWorkWeRe::InputCaption(event.number, event.reaction)
                                              : TFConfigWorkWeRe::SpecialCaption(event.number, event.reaction);
}
}

TFConfigWorkWeRe::TFConfigWorkWeRe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FConfigWorkWeRe"));
    setFixedSize(251, 284);
}

void TFConfigWorkWeRe::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TFConfigWorkWeRe::ensureBuilt()
{
    // The CLIP header is set during the first build, so a non-null header marks the controls as
    // made.
    if (m_clipHeader)
        return;
    MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("SMS"), 104, 8);
    m_clipHeader = MakeLabel(this, QStringLiteral("Label6"), QStringLiteral("CLIP"), 168, 8);
    QWidget* previous = nullptr;
    for (int u = 1; u <= 4; ++u) {
        const int top = UserRowTop[u - 1];
        m_user[u - 1] = MakeLabel(this, QStringLiteral("Luser%1").arg(u), UserLabel(u, QString()), 24, top);
        m_user[u - 1]->setFixedWidth(80);
        m_sms[u - 1] = MakeDialogCheckBox(this, QStringLiteral("ChBUS%1SMS").arg(u), QString(), 112, top);
        m_clip[u - 1] = MakeDialogCheckBox(this, QStringLiteral("ChBUS%1Clip").arg(u), QString(), 168, top);
        // Tab order runs user 1 SMS, user 1 CLIP, user 2 SMS and so on, so previous ends on user
        // 4's CLIP box.
        for (QCheckBox* box : {m_sms[u - 1], m_clip[u - 1]}) {
            if (previous)
                setTabOrder(previous, box);
            previous = box;
            connect(box, &QCheckBox::clicked, this, [this, box, u] {
                // The box's own toggle is overwritten by ShowBoxes: without an entry the click is
                // undone, and with one the rules decide every box's new state.
                if (m_entry)
                    m_shown = ClickedBoxes(*m_entry, m_shown, box == m_sms[u - 1] ? SmsBit(u) : ClipBit(u));
                ShowBoxes();
            });
        }
    }
    AddOkAndCancel(this, previous, {152, 216}, {8, 216});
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
    // Example: SpecialCaption(Output2Source, 1) gives "Reakcja 1 wyjścia 2".
    return QStringLiteral("Reakcja %1").arg(m) + source;
}

void TFConfigWorkWeRe::ShowEvent(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users)
{
    ensureBuilt();
    m_entry = &entry;
    setWindowTitle(WindowCaption(entry));
    for (int u = 1; u <= 4; ++u) {
        const QString& label = users.labels[u - 1];
        m_user[u - 1]->setText(label);
        m_sms[u - 1]->setAccessibleName(label + QStringLiteral(" SMS"));
        m_clip[u - 1]->setAccessibleName(label + QStringLiteral(" CLIP"));
    }
    m_shown = OpenedBoxes(entry, byte, users);
    ShowBoxes();
}

bool TFConfigWorkWeRe::EditEvent(SettingsModel& model, const SettingEntry& entry)
{
    // The names and numbers as they stand now, saved or not.
    ShowEvent(entry, EventSetByte(entry, model.settings()), UsersOf(model.settings()));
    // Cancel or closing the window returns false and leaves the model untouched.
    if (exec() != QDialog::Accepted)
        return false;
    model.setNumber(entry, StoredByte());
    return true;
}

std::uint8_t TFConfigWorkWeRe::StoredByte() const
{
    return m_entry ? ::StoredByte(*m_entry, m_shown) : std::uint8_t(0);
}

void TFConfigWorkWeRe::ShowBoxes()
{
    // The CLIP column is shown with its boxes (an output's event has none).
    bool clipShown = false;
    for (int u = 1; u <= 4; ++u) {
        const std::pair<QCheckBox*, std::uint8_t> boxes[] = {{m_sms[u - 1], SmsBit(u)}, {m_clip[u - 1], ClipBit(u)}};
        for (const auto& [box, mask] : boxes) {
            box->setVisible(m_shown.shown & mask);
            box->setEnabled(m_shown.enabled & mask);
            box->setChecked(m_shown.ticked & mask);
        }
        clipShown = clipShown || (m_shown.shown & ClipBit(u));
    }
    m_clipHeader->setVisible(clipShown);
}
