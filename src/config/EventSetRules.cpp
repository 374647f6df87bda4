#include "EventSetRules.h"

namespace {

bool IsReaction(const SettingEntry& entry)
{
    return entry.kind == SettingKind::ReactionSet;
}

// The other box of an output's pair; 0 for the boxes that have none.
std::uint8_t Partner(std::uint8_t mask)
{
    switch (mask) {
    case Output1On: return Output1Off;
    case Output1Off: return Output1On;
    case Output2On: return Output2Off;
    case Output2Off: return Output2On;
    default: return 0;
    }
}

// The reaction dialog's boxes with the rules that run whenever a tick
// changes, whether by a click or by loading a byte.
class ReactionBoxes {
public:
    explicit ReactionBoxes(const EventBoxes& boxes) : m_boxes(boxes) {}

    const EventBoxes& boxes() const { return m_boxes; }

    void setTicked(std::uint8_t mask, bool on)
    {
        if (ticked(mask) == on)
            return;  // setting a box to the state it has runs nothing
        m_boxes.ticked = static_cast<std::uint8_t>(on ? (m_boxes.ticked | mask) : (m_boxes.ticked & ~mask));
        if (mask == Inactive)
            inactiveChanged();
        else if (Partner(mask) && !m_outputRuleSuppressed)
            outputChanged(mask);
    }

private:
    bool ticked(std::uint8_t mask) const { return m_boxes.ticked & mask; }

    void setEnabled(std::uint8_t mask, bool on)
    {
        m_boxes.enabled = static_cast<std::uint8_t>(on ? (m_boxes.enabled | mask) : (m_boxes.enabled & ~mask));
    }

    // "Opcje nieaktywne" disables the seven others; ticked, it unticks them,
    // all but the special function, without the output boxes' rule.
    void inactiveChanged()
    {
        m_outputRuleSuppressed = true;
        const bool inactive = ticked(Inactive);
        setEnabled(static_cast<std::uint8_t>(~Inactive), !inactive);
        if (inactive) {
            for (std::uint8_t mask : {Output1On, Output1Off, Output2On, Output2Off, AcousticAlarm, LightAlarm})
                setTicked(mask, false);
        }
        m_outputRuleSuppressed = false;
    }

    // A ticked output box disables and unticks its partner; unticked, it
    // enables it again.
    void outputChanged(std::uint8_t mask)
    {
        const std::uint8_t partner = Partner(mask);
        setEnabled(partner, !ticked(mask));
        if (ticked(mask))
            setTicked(partner, false);
    }

    EventBoxes m_boxes;
    bool m_outputRuleSuppressed = false;
};

}  // namespace

QString UserLabel(int u, const QString& name)
{
    return name.isEmpty() ? UserCaption(u) : name;
}

EventUsers UsersOf(const SettingsPair& settings)
{
    EventUsers users;
    for (int u = 1; u <= 4; ++u) {
        const QString prefix = QStringLiteral("users.%1.").arg(u);
        users.labels[u - 1] = UserLabel(u, SettingText(*FindSetting(prefix + QStringLiteral("name")), settings));
        users.hasNumber[u - 1] = !SettingText(*FindSetting(prefix + QStringLiteral("phone")), settings).isEmpty();
    }
    return users;
}

bool HasEventDialog(const SettingEntry& entry)
{
    return entry.hasEditor && (entry.kind == SettingKind::ReactionSet || entry.kind == SettingKind::NotificationSet)
           && (entry.eventOf.part == EventPart::Reaction || entry.eventOf.part == EventPart::Notification);
}

std::uint8_t EventSetByte(const SettingEntry& entry, const SettingsPair& settings)
{
    return RecordBytesOf(settings, entry.where.record)[entry.where.offset];
}

std::uint8_t ShownBits(const SettingEntry& entry)
{
    // The catalog names the bits each event's dialog offers.
    return HasEventDialog(entry) ? entry.where.mask : 0;
}

EventBoxes OpenedBoxes(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users)
{
    EventBoxes opened{ShownBits(entry), 0, 0xFF};
    if (IsReaction(entry)) {
        ReactionBoxes boxes(opened);
        for (int bit = 7; bit >= 0; --bit) {
            const auto mask = static_cast<std::uint8_t>(1u << bit);
            boxes.setTicked(mask, byte & mask);
        }
        return boxes.boxes();
    }
    opened.ticked = byte;
    for (int u = 1; u <= 4; ++u) {
        if (users.hasNumber[u - 1])
            continue;
        const auto both = static_cast<std::uint8_t>(SmsBit(u) | ClipBit(u));
        opened.enabled &= static_cast<std::uint8_t>(~both);
        opened.ticked &= static_cast<std::uint8_t>(~both);
    }
    return opened;
}

EventBoxes ClickedBoxes(const SettingEntry& entry, const EventBoxes& boxes, std::uint8_t mask)
{
    if (!boxes.clickable(mask))
        return boxes;
    if (!IsReaction(entry)) {
        EventBoxes clicked = boxes;
        clicked.ticked ^= mask;  // the notification boxes are independent
        return clicked;
    }
    ReactionBoxes clicked(boxes);
    clicked.setTicked(mask, !(boxes.ticked & mask));
    return clicked.boxes();
}

std::uint8_t StoredByte(const SettingEntry& entry, const EventBoxes& boxes)
{
    return IsReaction(entry) ? ComposeReactionSet(boxes.ticked) : boxes.ticked;
}

std::uint8_t ByteAfterClick(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users, std::uint8_t mask)
{
    return StoredByte(entry, ClickedBoxes(entry, OpenedBoxes(entry, byte, users), mask));
}
