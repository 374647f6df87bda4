/*
 * Turns a settings pair into readable text. DescribeValue renders one entry's value according to
 * its kind. DescribeSettings walks the catalog and files each entry under its section and group,
 * and an event setting into its event's reaction, notification or SMS text slot. It drops entries
 * without an editor that still hold their start-up value, and drops sections left empty.
 * DescribeHeldSettings describes the config as opening stores it and adds the file's own value
 * wherever the two read differently. DescriptionText flattens a description into indented lines.
 */
#include "SettingsDescription.h"

#include "EventSetRules.h"
#include "EventSets.h"
#include "SettingsModel.h"
#include "SmsOperators.h"
#include "TextCodec.h"

namespace {

// Shown for an empty text, a set with no bit chosen, or a half of a notification with no user.
const QString Nothing = QStringLiteral("—");

// A scaled number as a person says it: a decimal comma, no ",0".
QString SpokenNumber(int value, const SettingEntry& e)
{
    // The scaleDenominator must not be 0. For example, with scale 1/10, byte 30 gives "3" and byte
    // 25 gives 2.5, shown as "2,5". A non-exact quotient is rounded to one decimal.
    const int numerator = value * e.scaleNumerator;
    if (numerator % e.scaleDenominator == 0)
        return QString::number(numerator / e.scaleDenominator);
    QString text = QString::number(static_cast<double>(numerator) / e.scaleDenominator, 'f', 1);
    return text.replace(u'.', u',');
}

QString WithUnit(const QString& number, const SettingEntry& e)
{
    return e.unit.isEmpty() ? number : number + u' ' + e.unit;
}

// "poza zakresem 10–255 s"
QString OutOfRange(const SettingEntry& e)
{
    // Both bounds are scaled, but the unit follows only the maximum.
    return QStringLiteral("poza zakresem ") + SpokenNumber(e.minimum, e) + QStringLiteral("–")
           + WithUnit(SpokenNumber(e.maximum, e), e);
}

QString DescribeNumber(const SettingEntry& e, int value)
{
    QString text = WithUnit(SpokenNumber(value, e), e);
    // A value outside the editor's range is still shown, with the range in parentheses after it.
    if (!InRange(e, value))
        text += QStringLiteral(" (") + OutOfRange(e) + u')';
    return text;
}

// A value the module will not hold as the file has it: "10 s (w pliku: 0 s,
// poza zakresem 10–255 s)", "— (w pliku: Z1)".
QString WithFileValue(const QString& held, const SettingEntry& e, const SettingsPair& file)
{
    QString inFile;
    // A Number's range note is joined by a comma inside these parentheses, so no parentheses are
    // nested, as they would be with DescribeValue.
    if (e.kind == SettingKind::Number) {
        const int value = SettingNumber(e, file);
        inFile = WithUnit(SpokenNumber(value, e), e);
        if (!InRange(e, value))
            inFile += QStringLiteral(", ") + OutOfRange(e);
    } else {
        inFile = DescribeValue(e, file);
    }
    return held + QStringLiteral(" (w pliku: ") + inFile + u')';
}

void NoteFileValue(DescribedLine& line, const SettingsPair& file)
{
    // An event slot that was never filled stays empty and gets no file value.
    if (line.isEmpty())
        return;
    const SettingEntry* e = FindSetting(line.key);
    // A key the catalog lacks leaves the line unchanged. Only a description that differs from the
    // held one gains the file's value.
    if (e && DescribeValue(*e, file) != line.value)
        line.value = WithFileValue(line.value, *e, file);
}

QString DescribeText(const SettingEntry& e, const SettingsPair& pair)
{
    QString text = SettingText(e, pair);
    if (text.isEmpty())
        return Nothing;
    // CRLF must be replaced before a lone CR. The other order would turn each CRLF into two line
    // breaks. AppendLine indents on "\n" only.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // The SMS centre also names its operator when its number is recognised. OtherSmsOperator adds
    // nothing.
    if (e.key == QLatin1String("basic.sms_centre")) {
        const int op = SmsOperatorForCentre(pair.config.SmsCentre);
        if (op != OtherSmsOperator)
            text += QStringLiteral(" (") + SmsOperators().at(op).name + u')';
    }
    return text;
}

QString NamesOfBits(const SettingEntry& e, int value)
{
    QStringList names;
    // Names follow the order of e.bits; set bits that no NamedBit covers are not shown.
    for (const NamedBit& bit : e.bits)
        if (value & bit.mask)
            names << bit.name;
    return names.isEmpty() ? Nothing : names.join(QStringLiteral(", "));
}

// "SMS: Jan, Użytkownik 3; CLIP: —", each half only where the set offers it.
QString DescribeNotification(const SettingEntry& e, const SettingsPair& pair, int value)
{
    QStringList parts;
    // The SMS half comes first, then the CLIP half; each tests the four users' bits through its
    // own bit function.
    for (const auto& [label, bitOf] : {std::pair{QStringLiteral("SMS"), &SmsBit}, std::pair{QStringLiteral("CLIP"), &ClipBit}}) {
        QStringList users;
        bool offered = false;
        for (int u = 1; u <= 4; ++u) {
            const std::uint8_t bit = bitOf(u);
            // A half is shown when any of its user bits lies in where.mask, even with no user
            // chosen; when neither half is offered, the result is empty.
            offered = offered || (e.where.mask & bit);
            if (value & bit)
                users << UserLabel(u, CountedToText(pair.users.Entry[u - 1].Name));
        }
        if (offered)
            parts << label + QStringLiteral(": ") + (users.isEmpty() ? Nothing : users.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

QString HexBytes(const QByteArray& bytes)
{
    // For example, bytes 0x0A and 0xFF become "0A FF".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

DescribedLine LineOf(const SettingEntry& e, const SettingsPair& pair)
{
    return DescribedLine{e.key, e.caption, DescribeValue(e, pair)};
}

DescribedGroup& GroupIn(DescribedSection& section, const QString& caption)
{
    // Find-or-append keeps groups in the order the catalog first reaches them, and entries with
    // the same group caption share one group.
    for (DescribedGroup& group : section.groups)
        if (group.caption == caption)
            return group;
    section.groups.append(DescribedGroup{caption, {}, {}});
    return section.groups.last();
}

DescribedEvent& EventIn(DescribedGroup& group, const QString& caption)
{
    // Events are merged by caption too, so the reaction, notification and SMS text of one event
    // meet in one DescribedEvent.
    for (DescribedEvent& event : group.events)
        if (event.caption == caption)
            return event;
    group.events.append(DescribedEvent{caption, {}, {}, {}});
    return group.events.last();
}

void AppendLine(QString& out, int indent, const QString& caption, const QString& value)
{
    // Appended piece by piece, with no string made for each line.
    const QStringView pad = QStringView(u"        ").left(indent);
    out.append(pad).append(caption).append(QLatin1String(": "));
    QStringView rest = value;  // the lines after the first, two columns further in
    // Each line break in the value starts a new line, indented two columns past the caption. For
    // example, "a\nb" at indent 4 gives "    cap: a\n      b\n".
    for (;;) {
        const qsizetype end = rest.indexOf(u'\n');
        out.append(rest.left(end < 0 ? rest.size() : end)).append(u'\n');
        if (end < 0)
            break;
        rest = rest.mid(end + 1);
        out.append(pad).append(QLatin1String("  "));
    }
}

}  // namespace

QString DescribeValue(const SettingEntry& e, const SettingsPair& pair)
{
    switch (e.kind) {
    case SettingKind::Number:
        return DescribeNumber(e, SettingNumber(e, pair));
    case SettingKind::Text:
    case SettingKind::Code:
        return DescribeText(e, pair);
    case SettingKind::Flag:
    case SettingKind::ExitTimeFlag:
        // Any set bit under the mask reads as "tak".
        return SettingNumber(e, pair) ? QStringLiteral("tak") : QStringLiteral("nie");
    case SettingKind::ReactionSet:
    case SettingKind::ActionSet:
        return NamesOfBits(e, SettingNumber(e, pair));
    case SettingKind::NotificationSet:
        return DescribeNotification(e, pair, SettingNumber(e, pair));
    case SettingKind::Bytes:
        return HexBytes(SettingBytes(e, pair));
    }
    return {};
}

SettingsDescription DescribeSettings(const SettingsPair& pair)
{
    // Built once and kept for every later call; it serves as the baseline for entries without an
    // editor.
    static const SettingsPair startUp = SettingsPair::StartUp();
    SettingsDescription description;
    // Sections are created up front in tab order. Each entry's section must be one of these titles
    // for the indexOf below to find it.
    for (const QString& title : SettingSections())
        description.sections.append(DescribedSection{title, {}});

    for (const SettingEntry& e : SettingsCatalog()) {
        if (!e.hasEditor && SameSettingValue(e, pair, startUp))
            continue;
        DescribedSection& section = description.sections[SettingSections().indexOf(e.section)];
        DescribedGroup& group = GroupIn(section, e.group);
        // An entry without an editor is always a plain line, even if it belongs to an event.
        if (!e.hasEditor || e.eventOf.part == EventPart::None) {
            group.lines.append(LineOf(e, pair));
            continue;
        }
        // Events are keyed by EventTitle, so the "on" and "off" events of one input stay apart
        // inside that input's group.
        DescribedEvent& event = EventIn(group, EventTitle(e));
        switch (e.eventOf.part) {
        case EventPart::Reaction: event.reaction = LineOf(e, pair); break;
        case EventPart::Notification: event.notification = LineOf(e, pair); break;
        case EventPart::SmsText: event.smsText = LineOf(e, pair); break;
        case EventPart::None: break;
        }
    }

    // For example, the section of settings without an editor disappears when all of them still
    // hold their start-up values.
    description.sections.removeIf([](const DescribedSection& s) { return s.groups.isEmpty(); });
    return description;
}

SettingsDescription DescribeHeldSettings(const SettingsPair& file)
{
    // The users are taken unchanged; only the config goes through StoredAfterOpening.
    const SettingsPair held{StoredAfterOpening(file.config), file.users};
    SettingsDescription description = DescribeSettings(held);
    for (DescribedSection& section : description.sections) {
        for (DescribedGroup& group : section.groups) {
            for (DescribedLine& line : group.lines)
                NoteFileValue(line, file);
            for (DescribedEvent& event : group.events)
                for (DescribedLine* line : {&event.reaction, &event.notification, &event.smsText})
                    NoteFileValue(*line, file);
        }
    }
    return description;
}

QString DescriptionText(const SettingsDescription& description)
{
    QString out;
    // Reserving space up front means the string usually grows at most once.
    out.reserve(16 * 1024);  // a whole module's settings, grown once at most
    for (const DescribedSection& section : description.sections) {
        // A blank line separates sections.
        if (!out.isEmpty())
            out += u'\n';
        out += section.caption + u'\n';
        for (const DescribedGroup& group : section.groups) {
            // The indents are 0 for sections, 2 for groups, 4 for lines and event captions, and 6
            // for event lines.
            out += QStringLiteral("  ") + group.caption + u'\n';
            for (const DescribedLine& line : group.lines)
                AppendLine(out, 4, line.caption, line.value);
            for (const DescribedEvent& event : group.events) {
                out += QStringLiteral("    ") + event.caption + u'\n';
                for (const DescribedLine* line : {&event.reaction, &event.notification, &event.smsText})
                    if (!line->isEmpty())
                        AppendLine(out, 6, line->caption, line->value);
            }
        }
    }
    return out;
}
