/*
 * Converts a settings pair to JSON a person can edit and back. Export walks the catalog, turns
 * each entry's stored bits into a JSON value with ExportValue, and writes one compact line per key
 * before the whole record and directory as hex lines. Import parses with Qt and reports a syntax
 * fault by line and column, refuses a name given twice, then seeds the pair from "bytes" or from
 * the start-up values. Each other member is written only when it differs from what that seed
 * exports, by kind-specific helpers that refuse a bad value through AppError.
 */
#include "SettingsJson.h"

#include "AppError.h"
#include "EventSets.h"
#include "JsonMemberLines.h"
#include "PolishPlural.h"
#include "SettingRules.h"
#include "SettingsCatalog.h"
#include "SettingsFile.h"
#include "TextCodec.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// The same name is written by SettingsToJson and looked up by SettingsFromJson and BytesFrom, so
// the two sides stay in step only through this constant.
const char* const SettingsJsonBytesKey = "bytes";

namespace {

// At 32 bytes a line the 2356-byte stream takes 74 lines: 73 full lines of 64 hex digits and a
// last one of 20 bytes, 40 digits.
constexpr int BytesPerLine = 32;

// The part names of a notification set's object, shared by export and import so that an exported
// set reads back.
const QString SmsPart = QStringLiteral("sms");
const QString ClipPart = QStringLiteral("clip");

// ---- Export ----

QJsonArray UsersIn(std::uint8_t byte, std::uint8_t (*bitOf)(int))
{
    QJsonArray users;
    // Lists, in rising order, each user from 1 to 4 whose bit, as `bitOf` gives it, is set in the
    // byte.
    for (int u = 1; u <= 4; ++u)
        if (byte & bitOf(u))
            users << u;
    return users;
}

// An entry offers SMS when its mask has any bit of 0x55 and CLIP when it has any bit of 0xAA; a
// mask of 0x0F offers both.
bool OffersSms(const SettingEntry& e) { return e.where.mask & 0x55; }
bool OffersClip(const SettingEntry& e) { return e.where.mask & 0xAA; }

// Plain functions, so that UsersIn and ImportNotification can take them as a function pointer.
std::uint8_t SmsBitOf(int u) { return SmsBit(u); }
std::uint8_t ClipBitOf(int u) { return ClipBit(u); }

// Import skips a member whose value equals what this gives for the base, so export and import must
// agree on each kind's shape.
QJsonValue ExportValue(const SettingEntry& e, const SettingsPair& pair)
{
    switch (e.kind) {
    case SettingKind::Number:
        return SettingNumber(e, pair);
    case SettingKind::Flag:
    case SettingKind::ExitTimeFlag:
        // Any nonzero stored byte exports as true.
        return SettingNumber(e, pair) != 0;
    case SettingKind::Text:
    case SettingKind::Code:
        return SettingText(e, pair);
    case SettingKind::ReactionSet:
    case SettingKind::ActionSet: {
        const int byte = SettingNumber(e, pair);
        QJsonArray names;
        // Only bits with a caption in `e.bits` appear, in that list's order; a set bit with no
        // entry in the list is not exported.
        for (const NamedBit& bit : e.bits)
            if (byte & bit.mask)
                names << bit.name;
        return names;
    }
    case SettingKind::NotificationSet: {
        const auto byte = static_cast<std::uint8_t>(SettingNumber(e, pair));
        // Only the parts the entry offers appear, so an SMS-only set exports as {"sms": [...]}.
        QJsonObject parts;
        if (OffersSms(e))
            parts.insert(SmsPart, UsersIn(byte, SmsBitOf));
        if (OffersClip(e))
            parts.insert(ClipPart, UsersIn(byte, ClipBitOf));
        return parts;
    }
    case SettingKind::Bytes: {
        QJsonArray numbers;
        for (char c : SettingBytes(e, pair))
            numbers << static_cast<std::uint8_t>(c);
        return numbers;
    }
    }
    // Reached only for a kind the switch does not list, giving an undefined value.
    return {};
}

QByteArray StreamOf(const SettingsPair& pair)
{
    // Record first, then directory, in the same layout the settings file compresses.
    QByteArray bytes(static_cast<qsizetype>(SettingsStreamSize), '\0');
    std::memcpy(bytes.data(), RecordBytes(pair.config), ConfigRecordSize);
    std::memcpy(bytes.data() + ConfigRecordSize, DirectoryBytes(pair.users), UserDirectorySize);
    return bytes;
}

QJsonArray HexLines(const QByteArray& bytes)
{
    QJsonArray lines;
    for (qsizetype at = 0; at < bytes.size(); at += BytesPerLine)
        lines << QString::fromLatin1(bytes.mid(at, BytesPerLine).toHex().toUpper());
    return lines;
}

// One value as JSON text on one line, with a blank after each comma and colon.
QByteArray CompactJson(const QJsonValue& value)
{
    // QJsonDocument holds only an object or an array, so the value is wrapped in a one-item list
    // and the loop copies everything between the outer brackets; ["a,b",1] gives "a,b", 1 with no
    // blank inside the string.
    const QByteArray inList = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    QByteArray out;
    bool inString = false;
    for (qsizetype i = 1; i + 1 < inList.size(); ++i) {
        const char c = inList[i];
        out += c;
        // After a backslash inside a string the next character is copied at once, so an escaped
        // quote does not end the string.
        if (inString && c == '\\')
            out += inList[++i];
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == ',' || c == ':'))
            out += ' ';
    }
    return out;
}

// ---- Import ----

// "KEY": what is wrong, as a sentence (a message that ends in a full stop
// already, as one of the page's boxes does, gets no second one).
[[noreturn]] void Refuse(const QString& key, const QString& what)
{
    // Refuse("pin", "oczekiwany tekst") throws "\"pin\": oczekiwany tekst.".
    throw AppError(QStringLiteral("\"%1\": %2").arg(key, what) + (what.endsWith(u'.') ? QString() : QStringLiteral(".")));
}

QString ParseErrorText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("obiekt nie jest zamknięty (brak przecinka albo \"}\")");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("brak dwukropka po nazwie");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("lista nie jest zamknięta (brak przecinka albo \"]\")");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("brak przecinka między wartościami");
    case QJsonParseError::IllegalValue: return QStringLiteral("niedozwolona wartość");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("tekst urywa się na liczbie");
    case QJsonParseError::IllegalNumber: return QStringLiteral("niepoprawna liczba");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("niepoprawny znak po \\");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("niepoprawny znak UTF-8");
    case QJsonParseError::UnterminatedString: return QStringLiteral("tekst w cudzysłowie nie jest zamknięty");
    case QJsonParseError::MissingObject: return QStringLiteral("brak obiektu");
    case QJsonParseError::DeepNesting: return QStringLiteral("za głębokie zagnieżdżenie");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("dokument jest za duży");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("zbędne znaki po końcu dokumentu");
    case QJsonParseError::NoError: break;
    }
    // Taken for NoError and for any code the switch does not list.
    return QStringLiteral("błąd składni");
}

// Line and column (both from 1, the column in characters) of the character
// the parser stopped at: the offset it reports lies just past that character.
std::pair<int, int> LineAndColumn(const QByteArray& text, int offset)
{
    const QByteArray before = text.left(qBound(0, offset - 1, static_cast<int>(text.size())));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int line = static_cast<int>(before.count('\n')) + 1;
    const int column = static_cast<int>(QString::fromUtf8(before.mid(lineStart)).toUcs4().size()) + 1;
    return {line, column};
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII only, matching what QByteArray::fromHex decodes.
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QByteArray BytesFrom(const QJsonValue& value)
{
    const QString key = QString::fromLatin1(SettingsJsonBytesKey);
    QString hex;
    // A single string or a list of strings is accepted; the lines are joined and whitespace
    // anywhere is skipped.
    if (value.isString()) {
        hex = value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue& line : value.toArray()) {
            if (!line.isString())
                Refuse(key, QStringLiteral("oczekiwana lista wierszy cyfr szesnastkowych"));
            hex += line.toString();
        }
    } else {
        Refuse(key, QStringLiteral("oczekiwana lista wierszy cyfr szesnastkowych"));
    }
    QByteArray digits;
    for (QChar c : hex) {
        if (c.isSpace())
            continue;
        if (!IsHexDigit(c))
            Refuse(key, QStringLiteral("znak \"%1\" nie jest cyfrą szesnastkową").arg(c));
        digits += static_cast<char>(c.unicode());
    }
    // Checked in order: a foreign character, then an odd count, then a length other than
    // SettingsStreamSize.
    if (digits.size() % 2 != 0)
        Refuse(key, QStringLiteral("nieparzysta liczba cyfr szesnastkowych"));
    if (digits.size() / 2 != static_cast<qsizetype>(SettingsStreamSize))
        Refuse(key, QStringLiteral("%1 zamiast %2")
                        .arg(CountedNoun(digits.size() / 2, QStringLiteral("bajt"), QStringLiteral("bajty"),
                                         QStringLiteral("bajtów")))
                        .arg(SettingsStreamSize));
    return QByteArray::fromHex(digits);
}

int ByteFrom(const QString& key, const QJsonValue& value)
{
    if (!value.isDouble())
        Refuse(key, QStringLiteral("oczekiwana liczba"));
    const double number = value.toDouble();
    // 1.5 is refused as not whole and 256 as out of range; the value returned lies in 0–255.
    if (number != std::floor(number))
        Refuse(key, QStringLiteral("liczba %1 nie jest całkowita").arg(number));
    if (number < 0 || number > 255)
        Refuse(key, QStringLiteral("liczba %1 poza zakresem 0–255").arg(number));
    return static_cast<int>(number);
}

// The first character of a text that Windows-1250 cannot hold.
QString FirstCharacterOutsideWin1250(const QString& text)
{
    // A code point Windows-1250 cannot hold does not survive the round trip through ToWin1250 and
    // FromWin1250.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (FromWin1250(ToWin1250(one)) != one)
            return one;
    }
    return {};
}

// "13 znaków": the length of a text as it is stored, in Windows-1250 bytes.
QString Characters(const QString& text)
{
    // Counts Windows-1250 bytes, so the number matches the limits the messages compare it with.
    return CountedNoun(ToWin1250(text).size(), QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków"));
}

void ImportText(const SettingEntry& e, const QJsonValue& value, SettingsPair& pair)
{
    if (!value.isString())
        Refuse(e.key, QStringLiteral("oczekiwany tekst"));
    const QString text = value.toString();
    // The window and the module end a text at a zero character: what followed
    // it would be lost without a word.
    if (text.contains(QChar(0)))
        Refuse(e.key, QStringLiteral("tekst zawiera znak \\u0000, na którym okno i moduł go urywają"));
    // Checked before TypedValueProblem and SetSettingText, so a text over the page's typing limit
    // is reported with the page's limit rather than the storage capacity.
    if (e.typingLimitBinds && ToWin1250(text).size() > e.typingLimit)
        Refuse(e.key, QStringLiteral("tekst ma %1, a na stronie \"%2\" można wpisać najwyżej %3 (dłuższego moduł nie "
                                     "przechowa w całości)")
                          .arg(Characters(text), e.section)
                          .arg(e.typingLimit));
    // As the page holds what a user types into the field and leaves.
    const QString typedProblem = TypedValueProblem(e, text);
    if (!typedProblem.isEmpty())
        Refuse(e.key, typedProblem);
    switch (SetSettingText(e, pair, text)) {
    // No refusal for these two results: the setting has been written or is left as it is.
    case TextProblem::None:
    case TextProblem::NotText:
        return;
    case TextProblem::TooLong:
        Refuse(e.key, QStringLiteral("tekst ma %1, a mieści się najwyżej %2").arg(Characters(text)).arg(e.capacity));
    case TextProblem::NotWindows1250:
        Refuse(e.key, QStringLiteral("znaku \"%1\" nie da się zapisać w stronie kodowej Windows-1250")
                          .arg(FirstCharacterOutsideWin1250(text)));
    case TextProblem::NotTwoCharacters:  // found above, with the page's message
        Refuse(e.key, LeaveCheckText(e));
    }
}

void ImportNamedBits(const SettingEntry& e, const QJsonValue& value, SettingsPair& pair)
{
    if (!value.isArray())
        Refuse(e.key, QStringLiteral("oczekiwana lista nazw"));
    // Names are ORed together, so a repeated name does nothing more and an empty list clears every
    // bit of the set.
    int byte = 0;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            Refuse(e.key, QStringLiteral("oczekiwana lista nazw"));
        const QString name = item.toString();
        const auto bit = std::find_if(e.bits.begin(), e.bits.end(), [&](const NamedBit& b) { return b.name == name; });
        if (bit == e.bits.end())
            Refuse(e.key, QStringLiteral("nieznana nazwa \"%1\"").arg(name));
        byte |= bit->mask;
    }
    SetSettingNumber(e, pair, byte);
}

void ImportNotification(const SettingEntry& e, const QJsonValue& value, SettingsPair& pair)
{
    // The expected shape is put into the messages, built from the parts this entry offers.
    const QString shape = OffersSms(e) && OffersClip(e) ? QStringLiteral("{\"sms\": [...], \"clip\": [...]}")
                          : OffersSms(e)                ? QStringLiteral("{\"sms\": [...]}")
                                                        : QStringLiteral("{\"clip\": [...]}");
    if (!value.isObject())
        Refuse(e.key, QStringLiteral("oczekiwany obiekt %1 z numerami użytkowników").arg(shape));
    const QJsonObject parts = value.toObject();
    int byte = 0;
    // A part the entry does not offer is refused; a part left out leaves its users' bits clear.
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        std::uint8_t (*bitOf)(int) = nullptr;
        if (part.key() == SmsPart && OffersSms(e))
            bitOf = SmsBitOf;
        else if (part.key() == ClipPart && OffersClip(e))
            bitOf = ClipBitOf;
        else
            Refuse(e.key, QStringLiteral("nieznana część \"%1\", oczekiwany obiekt %2").arg(part.key(), shape));
        if (!part.value().isArray())
            Refuse(e.key, QStringLiteral("\"%1\": oczekiwana lista numerów użytkowników").arg(part.key()));
        for (const QJsonValue& user : part.value().toArray()) {
            const double u = user.toDouble(-1);
            if (!user.isDouble() || u != std::floor(u) || u < 1 || u > 4)
                Refuse(e.key, QStringLiteral("\"%1\": numer użytkownika musi być liczbą od 1 do 4").arg(part.key()));
            byte |= bitOf(static_cast<int>(u));
        }
    }
    // Masking drops any bit `bitOf` gives outside the entry's own bits.
    SetSettingNumber(e, pair, byte & e.where.mask);
}

void ImportBytes(const SettingEntry& e, const QJsonValue& value, SettingsPair& pair)
{
    const QString expected = QStringLiteral("oczekiwana lista %1 liczb").arg(e.where.size);
    // The list must hold exactly `e.where.size` numbers, one per byte of the entry.
    if (!value.isArray() || value.toArray().size() != e.where.size)
        Refuse(e.key, expected);
    const QJsonArray numbers = value.toArray();
    std::uint8_t* at = RecordBytesOf(pair, e.where.record) + e.where.offset;
    // Check every number before writing any.
    QList<int> bytes;
    for (const QJsonValue& number : numbers) {
        const int byte = ByteFrom(e.key, number);
        // With mask 0x0F a number of 0x1F is refused rather than cut down.
        if (byte & ~e.where.mask)
            Refuse(e.key, QStringLiteral("liczba %1 ma bity poza maską %2")
                              .arg(byte)
                              .arg(QStringLiteral("0x") + QString::number(e.where.mask, 16).toUpper()));
        bytes << byte;
    }
    // Bits outside the mask keep the record's value: a stored 0xA3 with mask 0x0F and number 5
    // becomes 0xA5.
    for (int i = 0; i < bytes.size(); ++i)
        at[i] = static_cast<std::uint8_t>((at[i] & ~e.where.mask) | bytes[i]);
}

void ImportValue(const SettingEntry& e, const QJsonValue& value, SettingsPair& pair)
{
    switch (e.kind) {
    case SettingKind::Number:
        // ByteFrom bounds the number to a whole 0–255 before it is stored.
        SetSettingNumber(e, pair, ByteFrom(e.key, value));
        return;
    case SettingKind::Flag:
    case SettingKind::ExitTimeFlag:
        if (!value.isBool())
            Refuse(e.key, QStringLiteral("oczekiwane true albo false"));
        SetSettingNumber(e, pair, value.toBool() ? 1 : 0);
        return;
    case SettingKind::Text:
    case SettingKind::Code:
        ImportText(e, value, pair);
        return;
    case SettingKind::ReactionSet:
    case SettingKind::ActionSet:
        ImportNamedBits(e, value, pair);
        return;
    case SettingKind::NotificationSet:
        ImportNotification(e, value, pair);
        return;
    case SettingKind::Bytes:
        ImportBytes(e, value, pair);
        return;
    }
}

// The parser keeps only the last of two members with the same name: a value
// given twice is a mistake to be told, not a choice to be made.
void RefuseRepeatedNames(const QByteArray& json)
{
    // Keyed by the object's index and the member's name, so the same name in two different objects
    // is not a repeat.
    QHash<std::pair<int, QString>, int> firstLine;  // (object, name) → line
    for (const JsonMemberLine& member : JsonMemberLines(json)) {
        const auto first = firstLine.constFind({member.object, member.name});
        if (first == firstLine.constEnd()) {
            firstLine.insert({member.object, member.name}, member.line);
            continue;
        }
        const QString twice = QStringLiteral("\"%1\" występuje dwa razy: w wierszu %2 i w wierszu %3")
                                  .arg(member.name)
                                  .arg(*first)
                                  .arg(member.line);
        // An empty `outer` marks a top-level key; a repeat deeper in is reported under the key
        // that holds it.
        if (member.outer.isEmpty())
            throw AppError(QStringLiteral("Klucz ") + twice + u'.');
        Refuse(member.outer, twice);
    }
}

}  // namespace

QByteArray SettingsToJson(const SettingsPair& pair)
{
    // Written member by member, so that the keys keep the window's order (a
    // QJsonObject would sort them) and each setting takes one line.
    QByteArray out = "{\n";
    // A comma after every catalog line is right because "bytes" always follows them.
    for (const SettingEntry& e : SettingsCatalog())
        out += "    " + CompactJson(e.key) + ": " + CompactJson(ExportValue(e, pair)) + ",\n";
    out += "    " + CompactJson(QString::fromLatin1(SettingsJsonBytesKey)) + ": [\n";
    const QJsonArray lines = HexLines(StreamOf(pair));
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += "        " + CompactJson(lines.at(i)) + (i + 1 < lines.size() ? ",\n" : "\n");
    out += "    ]\n}\n";
    return out;
}

SettingsPair SettingsFromJson(const QByteArray& json)
{
    if (json.trimmed().isEmpty())
        throw AppError(QStringLiteral("To nie jest poprawny JSON: plik jest pusty."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const auto [line, column] = LineAndColumn(json, error.offset);
        throw AppError(QStringLiteral("To nie jest poprawny JSON: wiersz %1, kolumna %2: %3.")
                           .arg(line)
                           .arg(column)
                           .arg(ParseErrorText(error.error)));
    }
    if (!document.isObject())
        throw AppError(QStringLiteral("JSON nie zawiera obiektu z ustawieniami."));
    // Runs only once the parse has succeeded and the top level is an object.
    RefuseRepeatedNames(json);
    const QJsonObject object = document.object();

    // Without "bytes", every setting not named in the JSON keeps its start-up value.
    SettingsPair pair = SettingsPair::StartUp();
    const QString bytesKey = QString::fromLatin1(SettingsJsonBytesKey);
    if (object.contains(bytesKey)) {
        const QByteArray bytes = BytesFrom(object.value(bytesKey));
        std::memcpy(RecordBytes(pair.config), bytes.constData(), ConfigRecordSize);
        std::memcpy(DirectoryBytes(pair.users), bytes.constData() + ConfigRecordSize, UserDirectorySize);
    }
    // A key whose value is what the bytes already hold leaves them alone, so
    // that bytes a value does not show (slots beyond a text) stay as they are.
    const SettingsPair base = pair;
    // QJsonObject iterates its keys sorted, so when several members are wrong the one refused is
    // the first in that order, not in the file's.
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (member.key() == bytesKey)
            continue;
        SetSettingFromJson(pair, base, member.key(), member.value());
    }
    return pair;
}

void SetSettingFromJson(SettingsPair& pair, const SettingsPair& base, const QString& key, const QJsonValue& value)
{
    const SettingEntry* entry = FindSetting(key);
    // A key not in the catalog is refused before any byte of the pair is touched.
    if (!entry)
        throw AppError(QStringLiteral("Nieznany klucz \"%1\".").arg(key));
    // A value equal to the base's export is not checked at all, so a three-character PIN a module
    // wrote passes when it is unchanged.
    if (value != ExportValue(*entry, base))
        ImportValue(*entry, value, pair);
}
