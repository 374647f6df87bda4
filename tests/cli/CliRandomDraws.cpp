/*
 * Builds random command-line invocations of the CLI, called draws, for fuzz testing, and records
 * for each one what the outcome must be. A Drawer seeded from a seed and an index picks one
 * command, creates input files of many sorts in a folder, and joins options, -o targets and file
 * names in a random order. While it does so, its helpers write into one shared Draw: the files
 * made, expected refusals with the names they must mention, the expected status, the output file,
 * and a `sound` check to be run later on the Run. RunIn runs the CLI in a folder with given
 * standard input and kills it once it hangs. Quoted renders arguments for a shell, and MakeDraw
 * produces the single draw for a seed and index.
 */
#include "CliRandomDraws.h"

#include "CliRun.h"

#include "AppError.h"
#include "SettingAssignment.h"
#include "SettingsCatalog.h"
#include "SettingsComparison.h"
#include "SettingsFile.h"
#include "SettingsJson.h"
#include "TestBytes.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstring>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The import reads JSON up to this size (ImportCommand.cpp).
constexpr qsizetype MaxJsonBytes = 16 * 1024 * 1024;

// Config bytes followed by users bytes; every comparison of settings in this file uses this form.
QByteArray PairBytes(const SettingsPair& pair)
{
    return BytesOf(pair.config) + BytesOf(pair.users);
}

// Returns nullopt only when loading throws AppError; other exceptions pass through. Draws use it
// to judge beforehand whether the CLI can read a file.
std::optional<SettingsPair> Loaded(const QString& path)
{
    SettingsPair pair;
    try {
        LoadSettingsFile(path, pair.config, pair.users);
    } catch (const AppError&) {
        return std::nullopt;
    }
    return pair;
}

// One Drawer produces one draw. Its helpers both create files in the folder and record in m_draw
// what the CLI is expected to do with them.
class Drawer {
public:
    // Draw `n` of a seed, with files in `folder`; what checks a success may
    // use `scratch`.
    Drawer(quint32 seed, quint32 n, const QString& folder, const QString& scratch, const QByteArray& hugeStream)
        : m_folder(folder), m_scratch(scratch), m_hugeStream(hugeStream)
    {
        // Seeding with both the seed and the index makes every draw reproducible from that pair
        // alone.
        const quint32 seeds[] = {seed, n};
        m_random = QRandomGenerator(seeds, 2);
    }

    Draw draw();

private:
    QRandomGenerator m_random;
    QString m_folder;
    QString m_scratch;
    // Held by reference, so the array must outlive the Drawer; MakeDraw uses a Drawer only within
    // one call.
    const QByteArray& m_hugeStream;
    Draw m_draw;
    // Counter appended to every fresh name, so no two names made in one draw are the same.
    int m_names = 0;
    bool m_dashMade = false;  // the file named "-" of this draw

    // Uniform in 0..n-1, taken from the draw's own generator so the whole draw stays reproducible.
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    // For example, chance(90) is true when below(100) gives 0 through 89.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const QList<T>& list)
    {
        // The list must not be empty.
        return list.at(below(int(list.size())));
    }
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    QString freshName(const QString& extension, bool mayBeLong = false);
    QString settingsFile(bool good = false);
    QString jsonFile();
    QString outputTarget(const QString& extension, const QString& input, bool mayBeDash);
    QString settingValue(const SettingEntry& entry);
    QString assignment();
    SettingsPair randomPair();
    void note(const QString& name, const QString& what) { m_draw.files << QStringLiteral("%1: %2").arg(name, what); }

    // Each command method sets m_draw.command first, because outputTarget and compose read it.
    void show();
    void diff();
    void exportFile();
    void importFile();
    void set();
    void sheet();
    void onPort();
    // `outputs` keep their order: the last -o is the one that counts.
    void compose(QList<QStringList> options, QStringList positionals, const QList<QStringList>& outputs = {});
};

// A new name in the folder: plain, with spaces, with Polish letters, or with
// a leading "-"; now and then one longer than a file system takes.
QString Drawer::freshName(const QString& extension, bool mayBeLong)
{
    // 130 copies of 'ł' take 260 bytes in UTF-8, so such a name is over the 255-byte limit that
    // outputTarget checks.
    if (mayBeLong && chance(5))
        return QStringLiteral("%1 %2%3").arg(QString(130, u'ł')).arg(++m_names).arg(extension);
    // Stems starting with "-" or "--", or holding "=", test how option parsing and assignment
    // splitting treat file names.
    static const QStringList stems{QStringLiteral("plik"), QStringLiteral("ustawienia klienta"),
                                   QStringLiteral("żółć gęślą"), QStringLiteral("Łódź, brama 2"),
                                   QStringLiteral("-plik"), QStringLiteral("--wynik"),
                                   QStringLiteral("a=b"), QStringLiteral("ZAŻÓŁĆ")};
    // Stem, a space, the counter and the extension; for example, the third name drawn with stem
    // "plik" and ".orv" is "plik 3.orv".
    return QStringLiteral("%1 %2%3").arg(pick(stems)).arg(++m_names).arg(extension);
}

SettingsPair Drawer::randomPair()
{
    SettingsPair pair;
    // Startup settings one time in four, random bytes one in four, and otherwise one of two
    // fixture files.
    switch (below(4)) {
    case 0:
        pair = SettingsPair::StartUp();
        break;
    case 1: {
        // Any bytes at all: the file format carries them as they are.
        QByteArray bytes(qsizetype(sizeof pair.config + sizeof pair.users), '\0');
        for (char& b : bytes)
            b = char(below(256));
        std::memcpy(&pair.config, bytes.constData(), sizeof pair.config);
        std::memcpy(&pair.users, bytes.constData() + sizeof pair.config, sizeof pair.users);
        break;
    }
    default:
        LoadSettingsFile(TestData(below(2) ? QStringLiteral("every-kind.orv") : QStringLiteral("sample.orv")),
                         pair.config, pair.users);
    }
    return pair;
}

// A settings file of any sort, made in the folder; its name as the command line gives it.
QString Drawer::settingsFile(bool good)
{
    // One name in ten has no extension.
    const QString name = freshName(chance(90) ? QStringLiteral(".orv") : QString());
    const QString file = path(name);
    const QByteArray fixture = ReadWholeFile(TestData(QStringLiteral("every-kind.orv")));
    // Half of them good (0..3, 15), half damaged or no file at all (4..14).
    const int kind = good || chance(50) ? pick(QList<int>{0, 1, 2, 3, 15}) : 4 + below(11);
    QString what;
    switch (kind) {
    case 0:
        // Copying to a fresh name, since QFile::copy does not overwrite an existing file.
        QFile::copy(TestData(QStringLiteral("every-kind.orv")), file);
        what = QStringLiteral("copy of every-kind.orv");
        break;
    case 1:
        QFile::copy(TestData(QStringLiteral("sample.orv")), file);
        what = QStringLiteral("copy of sample.orv");
        break;
    case 2:
    case 3: {
        const SettingsPair pair = randomPair();
        SaveSettingsFile(pair.config, file, pair.users);
        // The first 8 bytes, in hex, identify the pair in the draw's file notes.
        what = QStringLiteral("saved by the library, first bytes %1").arg(QString::fromLatin1(PairBytes(pair).left(8).toHex()));
        break;
    }
    case 4:
    case 5: {
        // `at` ranges from 0 to size-1, so the copy is always shorter than the fixture and may be
        // empty.
        const int at = below(int(fixture.size()));
        WriteWholeFile(file, fixture.left(at));
        what = QStringLiteral("every-kind.orv cut after %1 bytes").arg(at);
        break;
    }
    case 6:
    case 7: {
        QByteArray bytes = fixture;
        QStringList flips;
        // One to four flips. The mask is never 0, so each flip changes its byte unless the same
        // position is drawn twice.
        for (int n = 1 + below(4); n > 0; --n) {
            const int at = below(int(bytes.size()));
            const char mask = char(1 + below(255));
            bytes[at] = char(bytes[at] ^ mask);
            flips << QStringLiteral("%1^%2").arg(at).arg(int(quint8(mask)));
        }
        WriteWholeFile(file, bytes);
        what = QStringLiteral("every-kind.orv with bytes flipped at %1").arg(flips.join(u' '));
        break;
    }
    case 8:
        WriteWholeFile(file, QByteArray());
        what = QStringLiteral("empty");
        break;
    case 9: {
        // A size from a fixed list or a random one below 6000. The random plain bytes are then
        // deflated, so the zlib stream itself is valid.
        const int size = pick(QList<int>{0, 1, 1228, 2355, 2357, 4712, below(6000)});
        QByteArray plain(size, '\0');
        for (char& b : plain)
            b = char(below(256));
        WriteWholeFile(file, Deflate(plain));
        what = QStringLiteral("a zlib stream of %1 bytes").arg(size);
        break;
    }
    case 10: {
        QByteArray bytes(1 + below(5000), '\0');
        for (char& b : bytes)
            b = char(below(256));
        WriteWholeFile(file, bytes);
        what = QStringLiteral("%1 bytes of garbage").arg(bytes.size());
        break;
    }
    case 11:
        // Either the large zlib stream passed in by the caller or 8 MiB of one letter.
        if (chance(50)) {
            WriteWholeFile(file, m_hugeStream);
            what = QStringLiteral("a zlib stream of 65 MiB");
        } else {
            WriteWholeFile(file, QByteArray(8 * 1024 * 1024, 'x'));
            what = QStringLiteral("8 MiB of \"x\"");
        }
        break;
    case 12:
#ifdef Q_OS_UNIX
        // On Unix, a named pipe three times in ten; otherwise a folder with the file's name.
        if (chance(30)) {
            mkfifo(QFile::encodeName(file).constData(), 0600);
            what = QStringLiteral("a named pipe");
            break;
        }
#endif
        QDir(m_folder).mkdir(name);
        what = QStringLiteral("a folder");
        break;
    case 13: {
        // Returns before note() and the Loaded check, with a refusal that names no file.
        if (chance(20)) {
            // No name at all, as "$FILE" gives it when the variable is not set.
            m_draw.files << QStringLiteral("an empty name");
            m_draw.refuse(QStringLiteral("an empty file name"));
            return QString();
        }
        // A name that is never created; long names are allowed here.
        const QString missing = freshName(QStringLiteral(".orv"), true);
        note(missing, QStringLiteral("does not exist"));
        m_draw.refuse(QStringLiteral("\"%1\" does not exist").arg(missing), {missing});
        return missing;
    }
    case 14:
        // A file named "-": standard input only where a command says so. One
        // such file a draw.
        if (m_dashMade)
            return QStringLiteral("-");
        m_dashMade = true;
        if (chance(50)) {
            QFile::copy(TestData(QStringLiteral("every-kind.orv")), path(QStringLiteral("-")));
            note(QStringLiteral("-"), QStringLiteral("copy of every-kind.orv"));
        } else {
            note(QStringLiteral("-"), QStringLiteral("does not exist"));
        }
        // Judges the folder's file named "-" directly, since on the command line "-" is not taken
        // as that file.
        if (!Loaded(path(QStringLiteral("-"))))
            m_draw.refuse(QStringLiteral("the file \"-\" is no settings file"), {QStringLiteral("-")});
        return QStringLiteral("-");
    default: {
        // A settings file with a few settings changed, as set would write it.
        SettingsPair pair = randomPair();
        const SettingsPair base = pair;
        QStringList changed;
        for (int n = 1 + below(3); n > 0; --n) {
            const QString a = assignment();
            try {
                const auto [key, value] = SplitAssignment(a);
                AssignSetting(pair, base, key, value);
                changed << a;
            } catch (const AppError&) {
            }
        }
        SaveSettingsFile(pair.config, file, pair.users);
        what = QStringLiteral("saved by the library with %1").arg(changed.join(QStringLiteral(", ")));
        break;
    }
    }
    // Every kind that reaches here is noted and judged by Loaded, so a refusal is recorded
    // whenever the library cannot load the file.
    note(name, what);
    if (!Loaded(file))
        m_draw.refuse(QStringLiteral("\"%1\" is no settings file").arg(name), {name});
    return name;
}

// A value for a setting as a person might type it after "KEY=": mostly one
// that fits, now and then one that does not.
QString Drawer::settingValue(const SettingEntry& entry)
{
    // Includes Polish letters, punctuation, a symbol outside Latin-1 and a double quote, to test
    // text handling.
    static const QString letters = QStringLiteral("abcXYZ019 ąćęłńóśźżĄĆĘŁŃÓŚŹŻ+-#*,.€✓\"");
    const auto text = [this](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += letters.at(below(int(letters.size())));
        return t;
    };
    const auto digits = [this](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += QChar(u'0' + below(10));
        return t;
    };
    // "fits" only shapes the mix of values. Whether a value is accepted is decided later by the
    // library, in set() and when files are made.
    const bool fits = chance(75);
    switch (entry.kind) {
    case SettingKind::Number:
        if (fits)
            return QString::number(entry.minimum + below(entry.maximum - entry.minimum + 1));
        // Values just outside the range, plus malformed numbers. The 20-digit value is too large
        // for any 64-bit integer.
        return pick(QStringList{QString::number(entry.minimum - 1 - below(3)), QString::number(entry.maximum + 1 + below(300)),
                                QStringLiteral("1.5"), QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1e3"),
                                QStringLiteral("[1]"), QStringLiteral("99999999999999999999")});
    case SettingKind::Text:
    case SettingKind::Code: {
        // The length limit is 2 for codes; otherwise typingLimit if it is positive, else capacity.
        const int limit = entry.kind == SettingKind::Code ? 2 : entry.typingLimit > 0 ? entry.typingLimit
                                                                                      : entry.capacity;
        if (fits && entry.typedKeys == TypedKeys::Digits)
            return entry.leaveCheck == LeaveCheck::FourCharacters && chance(80) ? digits(4) : digits(below(limit + 1));
        if (fits && entry.typedKeys == TypedKeys::PhoneNumber)
            return (chance(50) ? QStringLiteral("+48") : QString()) + digits(below(qMax(1, limit - 3)));
        if (fits && entry.leaveCheck == LeaveCheck::TwoCharacters)
            return chance(20) ? QString() : text(2);
        if (fits && entry.leaveCheck == LeaveCheck::FourCharacters)
            return text(4);
        // Lengths from 0 to limit when fitting, and from 0 to limit+9 otherwise, so an unfitting
        // text may still be short enough.
        return text(below(fits ? limit + 1 : limit + 10));
    }
    case SettingKind::Flag:
    case SettingKind::ExitTimeFlag:
        return fits ? pick(QStringList{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("TRUE"),
                                       QStringLiteral("PRAWDA"), QStringLiteral("fałsz"), QStringLiteral(" false ")})
                    : pick(QStringList{QStringLiteral("1"), QStringLiteral("tak"), QStringLiteral("")});
    case SettingKind::ReactionSet:
    case SettingKind::ActionSet: {
        // Each named bit is included with a 40% chance, written as a compact JSON array of names.
        // An unfitting value adds an unknown name, a number or null.
        QJsonArray names;
        for (const NamedBit& bit : entry.bits)
            if (chance(40))
                names << bit.name;
        if (!fits)
            names << pick(QList<QJsonValue>{QStringLiteral("nic"), 3, QJsonValue::Null});
        return QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact));
    }
    case SettingKind::NotificationSet: {
        // An object with "sms" and "clip" arrays of user numbers 1 to 4. Unfitting values may add
        // 0, 5 or the string "1", or an extra "mms" key.
        QJsonObject told;
        for (const char* part : {"sms", "clip"}) {
            QJsonArray users;
            for (int u = 1; u <= 4; ++u)
                if (chance(40))
                    users << u;
            if (!fits && chance(50))
                users << pick(QList<QJsonValue>{0, 5, QStringLiteral("1")});
            told.insert(QLatin1String(part), users);
        }
        if (!fits && chance(50))
            told.insert(QStringLiteral("mms"), QJsonArray{1});
        return QString::fromUtf8(QJsonDocument(told).toJson(QJsonDocument::Compact));
    }
    case SettingKind::Bytes: {
        QJsonArray bytes;
        // When fitting, exactly where.size values, each masked with where.mask. Otherwise 0 to
        // size+2 values of up to 299.
        const int count = fits ? entry.where.size : below(entry.where.size + 3);
        for (int i = 0; i < count; ++i)
            bytes << (fits ? below(256) & entry.where.mask : below(300));
        return QString::fromUtf8(QJsonDocument(bytes).toJson(QJsonDocument::Compact));
    }
    }
    // Reached only for kinds not handled by the switch.
    return {};
}

// "KEY=VALUE" with a key of the catalog, or now and then something else.
QString Drawer::assignment()
{
    const SettingEntry& entry = pick(SettingsCatalog());
    // Each odd form has a 1 in 20 chance; a well-formed "KEY=VALUE" comes 17 times in 20.
    switch (below(20)) {
    case 0:
        // Fixed assignments whose keys are not taken from the catalog.
        return pick(QStringList{QStringLiteral("basic.nic=1"), QStringLiteral("inputs.9.lock_time=3"),
                                QStringLiteral("Basic.Sim_pin=1234")});
    case 1:
        // A bare key with no "=".
        return entry.key;  // no "="
    case 2:
        // An empty key in front of "=".
        return QStringLiteral("=") + settingValue(entry);
    default:
        // One in ten is written with spaces around "=".
        return entry.key + (chance(10) ? QStringLiteral(" = ") : QStringLiteral("=")) + settingValue(entry);
    }
}

// JSON for import, written into the folder (or given on standard input, "-").
QString Drawer::jsonFile()
{
    // Five times in a hundred, the name is a folder or does not exist, and a refusal naming it is
    // recorded.
    if (chance(5)) {
        const QString name = freshName(QStringLiteral(".json"));
        if (chance(50))
            QDir(m_folder).mkdir(name);
        note(name, QFileInfo::exists(path(name)) ? QStringLiteral("a folder") : QStringLiteral("does not exist"));
        m_draw.refuse(QStringLiteral("\"%1\" cannot be read").arg(name), {name});
        return name;
    }
    const SettingsPair pair = randomPair();
    QByteArray json = SettingsToJson(pair);
    QStringList damage;
    if (chance(40)) {
        // In four draws of ten, the object is altered one to three times at the JSON level.
        QJsonObject object = QJsonDocument::fromJson(json).object();
        for (int n = 1 + below(3); n > 0; --n) {
            const SettingEntry& entry = pick(SettingsCatalog());
            switch (below(7)) {
            case 0:
                object.insert(entry.key, pick(QList<QJsonValue>{QJsonValue::Null, true, 7, 1.5, QStringLiteral("7"),
                                                                QJsonArray{1}, QJsonObject{}}));
                damage << QStringLiteral("%1 of another type").arg(entry.key);
                break;
            case 1:
                object.remove(entry.key);
                damage << QStringLiteral("no %1").arg(entry.key);
                break;
            case 2:
                object.insert(QStringLiteral("basic.nieznany"), 1);
                damage << QStringLiteral("an unknown key");
                break;
            case 3:
                object.insert(entry.key, pick(QList<QJsonValue>{-1, 256, 1e20, 70000}));
                damage << QStringLiteral("%1 a number out of range").arg(entry.key);
                break;
            case 4:
                object.insert(entry.key, QString(200 + below(5000), u'ż'));
                damage << QStringLiteral("%1 a long text").arg(entry.key);
                break;
            case 5:
                // Removes the entry whose key is SettingsJsonBytesKey.
                object.remove(QLatin1String(SettingsJsonBytesKey));
                damage << QStringLiteral("no bytes");
                break;
            default: {
                const QString a = assignment();
                const qsizetype equals = a.indexOf(u'=');
                // `equals > 0` skips assignments with no "=" or an empty key. The value becomes
                // JSON through SettingValueFromText.
                if (equals > 0) {
                    const QString key = a.left(equals).trimmed();
                    object.insert(key, SettingValueFromText(key, a.mid(equals + 1)));
                    damage << QStringLiteral("set %1").arg(a);
                }
            }
            }
        }
        json = QJsonDocument(object).toJson(chance(50) ? QJsonDocument::Indented : QJsonDocument::Compact);
    }
    // In 15% of draws, the serialized bytes are also damaged.
    if (chance(15)) {
        switch (below(6)) {
        case 0: {
            const int at = below(int(json.size()));
            json.truncate(at);
            damage << QStringLiteral("cut after %1 bytes").arg(at);
            break;
        }
        case 1: {
            const int at = below(int(json.size()));
            json[at] = char(json[at] ^ (1 + below(255)));
            damage << QStringLiteral("byte %1 flipped").arg(at);
            break;
        }
        case 2: {
            const qsizetype at = json.indexOf("\": \"");
            if (at > 0)
                json.insert(at + 4, "\xff\xfe");
            damage << QStringLiteral("invalid UTF-8 in a text");
            break;
        }
        case 3:
            // The UTF-8 byte-order mark.
            json.prepend("\xef\xbb\xbf");
            damage << QStringLiteral("a byte-order mark");
            break;
        case 4:
            json.clear();
            damage << QStringLiteral("empty");
            break;
        default:
            // Pads the JSON to MaxJsonBytes+1 plus 0 to 999 bytes; for example, 3000 bytes of JSON
            // get 16777216+1-3000+r spaces.
            json.append(QByteArray(MaxJsonBytes + 1 - json.size() + below(1000), ' '));
            damage << QStringLiteral("padded past 16 MiB");
        }
    }
    const QString what = damage.isEmpty() ? QStringLiteral("JSON of a pair") : QStringLiteral("JSON of a pair, ") + damage.join(QStringLiteral(", "));
    // The verdict follows the import's order: the size limit first, then parsing by
    // SettingsFromJson.
    bool accepted = json.size() <= MaxJsonBytes;
    if (accepted) {
        try {
            SettingsFromJson(json);
        } catch (const AppError&) {
            accepted = false;
        }
    }
    QString name;
    // In 15% of draws, the JSON goes to standard input and the argument is "-".
    if (chance(15)) {
        name = QStringLiteral("-");
        m_draw.input = json;
        note(QStringLiteral("standard input"), what);
    } else {
        name = freshName(QStringLiteral(".json"));
        WriteWholeFile(path(name), json);
        note(name, what);
    }
    if (!accepted)
        m_draw.refuse(QStringLiteral("the JSON is refused"),
                      {name == QLatin1String("-") ? QStringLiteral("standardowe wejście") : name});
    // Kept so that importFile can compute the expected settings bytes from it.
    m_draw.json = json;
    return name;
}

// Where -o sends the output: a new file, an existing one, the input itself,
// standard output, a folder, a file in a missing folder. Empty: no -o.
QString Drawer::outputTarget(const QString& extension, const QString& input, bool mayBeDash)
{
    // Eleven equal cases. Case 7 exists only on Unix; elsewhere it falls to the default, which
    // otherwise covers 8 to 10.
    switch (below(11)) {
    case 0:
        return {};
    case 1:
        // "-" is allowed only when the caller passes mayBeDash; import passes false.
        return mayBeDash ? QStringLiteral("-") : freshName(extension);
    case 2: {
        const QString name = freshName(extension);
        // An existing file with other contents, to be replaced.
        WriteWholeFile(path(name), "an older file\n");
        note(name, QStringLiteral("an older file"));
        return name;
    }
    case 3:
        // With no named input to reuse, a fresh name is given instead.
        if (input.isEmpty() || input == QLatin1String("-"))
            return freshName(extension);
        // Only set writes settings over the settings it read; the others would
        // put JSON, a PDF or settings in place of what they read.
        if (m_draw.command != QLatin1String("set") && QFileInfo::exists(path(input)))
            m_draw.refuse(QStringLiteral("-o is the file read"), {input});
        return input;
    case 4: {
        const QString name = freshName(QString());
        QDir(m_folder).mkdir(name);
        note(name, QStringLiteral("a folder"));
        // Half the time the folder name has a trailing slash.
        const QString given = chance(50) ? name : name + u'/';
        m_draw.refuse(QStringLiteral("-o names a folder"), {given});
        return given;
    }
    case 5: {
        // No helper creates this subfolder.
        const QString name = QStringLiteral("brak folderu/") + freshName(extension);
        m_draw.refuse(QStringLiteral("-o is in a missing folder"), {name});
        return name;
    }
    case 6: {
        // A "folder" that is a file.
        const QString file = freshName(QString());
        // Makes a path that goes through a regular file, as if the file were a folder.
        WriteWholeFile(path(file), "a file\n");
        note(file, QStringLiteral("a file"));
        const QString name = file + u'/' + freshName(extension);
        m_draw.refuse(QStringLiteral("-o is inside a file"), {name});
        return name;
    }
#ifdef Q_OS_UNIX
    case 7: {
        // Written beside it and renamed over it, a pipe would be replaced.
        const QString name = freshName(extension);
        mkfifo(QFile::encodeName(path(name)).constData(), 0600);
        note(name, QStringLiteral("a named pipe"));
        m_draw.refuse(QStringLiteral("-o names a pipe"), {name});
        return name;
    }
#endif
    default: {
        // A name too long for the file system is refused before anything is
        // done (read: before the module is asked).
        const QString name = chance(3) ? QStringLiteral("--") : freshName(extension, true);
        // The check compares the encoded bytes, not characters, with 255.
        if (QFile::encodeName(name).size() > 255)
            m_draw.refuse(QStringLiteral("-o names a file too long for the file system"), {name});
        return name;
    }
    }
}

// Options and the other arguments put together in a random order: each
// option where it falls among the others, or all before "--" when a name
// begins with "-" (else such a name is written "./-name").
void Drawer::compose(QList<QStringList> options, QStringList positionals, const QList<QStringList>& outputs)
{
    // Faults of the arguments themselves.
    if (chance(12)) {
        switch (below(4)) {
        case 0:
            options << QStringList{pick(QStringList{QStringLiteral("--jsno"), QStringLiteral("-x"), QStringLiteral("--output2"),
                                                    QStringLiteral("-O")})};
            m_draw.refuse(QStringLiteral("an unknown option"));
            break;
        case 1:
            // set takes any number of them, read none.
            if (m_draw.command != QLatin1String("set") && !positionals.isEmpty()) {
                // A random positional is removed, but only for commands other than set.
                positionals.removeAt(below(int(positionals.size())));
                m_draw.refuse(QStringLiteral("a file left out"));
            }
            break;
        case 2:
            if (m_draw.command != QLatin1String("set")) {
                positionals << freshName(QStringLiteral(".orv"));
                m_draw.refuse(QStringLiteral("one file too many"));
            }
            break;
        default:
            // "--output=" with an empty name.
            options << QStringList{QStringLiteral("--output=")};
            m_draw.refuse(QStringLiteral("an empty --output="));
        }
    }
    bool dashed = false;
    // True when any positional begins with "-" and is not "-" itself.
    for (const QString& p : positionals)
        dashed = dashed || (p.startsWith(u'-') && p != QLatin1String("-"));
    // A request for help among the options: the command's help, whatever else is given.
    if (chance(3)) {
        options << QStringList{chance(50) ? QStringLiteral("-h") : QStringLiteral("--help")};
        // Recorded so the run is judged as printing help.
        m_draw.help = true;
    }
    // QRandomGenerator serves as the uniform random bit generator, so the shuffle stays
    // reproducible from the seed.
    std::shuffle(options.begin(), options.end(), m_random);
    // The -o options go in where they fall, but in their order.
    QList<qsizetype> places;
    for (qsizetype i = 0; i < outputs.size(); ++i)
        places << below(int(options.size()) + 1);
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < outputs.size(); ++i)
        options.insert(places.at(i) + i, outputs.at(i));
    QStringList arguments;
    // When a dashed name exists, six times in ten all options come first, then "--", then the
    // positionals unchanged.
    if (dashed && chance(60)) {
        for (const QStringList& o : options)
            arguments << o;
        arguments << QStringLiteral("--") << positionals;
    } else {
        for (QString& p : positionals)
            if (p.startsWith(u'-') && p != QLatin1String("-"))
                p = QStringLiteral("./") + p;
        arguments = positionals;
        // Each option after the previous one, among the other arguments.
        int after = 0;
        for (const QStringList& o : options) {
            // Each group goes at a position no earlier than the previous group's end. Its words
            // are inserted backwards at one index so they stay together and in order. For example,
            // [a, b] with "-o x" placed at 1 gives [a, -o, x, b].
            after = after + below(int(arguments.size()) - after + 1);
            for (int i = int(o.size()) - 1; i >= 0; --i)
                arguments.insert(after, o.at(i));
            after += int(o.size());
        }
    }
    // Four times in a hundred, a trailing "-o" with nothing after it.
    if (chance(4)) {
        arguments << QStringLiteral("-o");
        m_draw.refuse(QStringLiteral("-o without its file"));
    }
    m_draw.arguments = QStringList{m_draw.command} + arguments;
}

// -o as "-o NAME", "--output NAME" or "--output=NAME", now and then after a first one.
QList<QStringList> OutputOptions(const QString& target, QRandomGenerator& random, const QString& earlier)
{
    QList<QStringList> options;
    const auto spelled = [&random](const QString& name) {
        switch (random.bounded(3)) {
        case 0:
            return QStringList{QStringLiteral("-o"), name};
        case 1:
            return QStringList{QStringLiteral("--output"), name};
        default:
            return QStringList{QStringLiteral("--output=") + name};
        }
    };
    if (!target.isEmpty())
        options << spelled(target);
    if (!target.isEmpty() && !earlier.isEmpty())
        options.prepend(spelled(earlier));
    return options;
}

Draw Drawer::draw()
{
    // Resetting the Draw and the "-" flag clears whatever an earlier call of draw() recorded.
    m_draw = Draw();
    m_dashMade = false;
    // Shares out of 100: show 16, diff 16, export 18, import 18, set 22, sheet 3, and a port
    // command 7.
    const int which = below(100);
    if (which < 16)
        show();
    else if (which < 32)
        diff();
    else if (which < 50)
        exportFile();
    else if (which < 68)
        importFile();
    else if (which < 90)
        set();
    else if (which < 93)
        sheet();
    else
        onPort();
    return m_draw;
}

void Drawer::show()
{
    m_draw.command = QStringLiteral("show");
    const QString file = settingsFile();
    // Only modes 2 and 4 add --json, and only modes 3 and 4 add --overview.
    const int mode = below(5);  // 0, 1: the description; 2: --json; 3: --overview; 4: both
    QList<QStringList> options;
    if (mode == 2 || mode == 4)
        options << QStringList{QStringLiteral("--json")};
    if (mode == 3 || mode == 4)
        options << QStringList{QStringLiteral("--overview")};
    // Repeats the first option 15% of the time.
    if (mode >= 2 && chance(15))
        options << options.first();
    if (mode == 4)
        m_draw.refuse(QStringLiteral("--json and --overview together"));
    compose(options, {file});
    const std::optional<SettingsPair> pair = Loaded(path(file));
    // With --json the output must equal the library's JSON of the file. Otherwise it needs more
    // than 100 bytes ending in a newline.
    m_draw.sound = [pair, mode](const Run& run) {
        if (mode == 2)
            return run.out == SettingsToJson(*pair) ? QString() : QStringLiteral("show --json is not the file's JSON");
        return run.out.endsWith('\n') && run.out.size() > 100 ? QString() : QStringLiteral("show printed no settings");
    };
}

void Drawer::diff()
{
    m_draw.command = QStringLiteral("diff");
    // Half the time the first file is forced to be a good one.
    const QString a = settingsFile(chance(50));
    QString b;
    const std::optional<SettingsPair> pa = Loaded(path(a));
    // Three times in ten, both arguments name the same file.
    if (chance(30)) {
        b = a;
    } else if (pa && chance(50)) {
        // The same settings with a few changed, as set changes them.
        SettingsPair pair = *pa;
        QStringList changed;
        for (int n = 1 + below(2); n > 0; --n) {
            const QString change = assignment();
            try {
                const auto [key, value] = SplitAssignment(change);
                AssignSetting(pair, *pa, key, value);
                changed << change;
            } catch (const AppError&) {
            }
        }
        b = freshName(QStringLiteral(".orv"));
        SaveSettingsFile(pair.config, path(b), pair.users);
        note(b, QStringLiteral("%1 with %2").arg(a, changed.join(QStringLiteral(", "))));
    } else {
        b = settingsFile(chance(50));
    }
    const bool moduleOnly = chance(40);
    compose(moduleOnly ? QList<QStringList>{{QStringLiteral("--module-only")}} : QList<QStringList>{}, {a, b});
    const std::optional<SettingsPair> pb = Loaded(path(b));
    // The expected status is set only when both files load: 0 with no differences in the chosen
    // scope, 1 otherwise.
    if (pa && pb)
        m_draw.done = CompareSettings(*pa, *pb, moduleOnly ? CompareScope::ModuleOnly : CompareScope::AllSettings).isEmpty() ? 0 : 1;
    m_draw.sound = [](const Run& run) {
        // Status 1 needs the "--- "/"+++ " heading; any other status needs empty output.
        const bool heading = run.out.startsWith("--- ") && run.out.contains("\n+++ ");
        if (run.status == 1 ? !heading : !run.out.isEmpty())
            return QStringLiteral("diff printed what its status does not say");
        return QString();
    };
}

void Drawer::exportFile()
{
    m_draw.command = QStringLiteral("export");
    const QString file = settingsFile();
    const QString target = outputTarget(QStringLiteral(".json"), file, true);
    const QString earlier = chance(8) ? freshName(QStringLiteral(".json")) : QString();
    compose({}, {file}, OutputOptions(target, m_random, earlier));
    if (!target.isEmpty() && target != QLatin1String("-"))
        m_draw.output = target;
    const std::optional<SettingsPair> pair = Loaded(path(file));
    if (!pair)
        return;
    // Copies are captured by value, because the Drawer is gone when the check runs.
    const QString folder = m_folder;
    const QString scratch = m_scratch;
    const QByteArray expected = SettingsToJson(*pair);
    const QByteArray bytes = PairBytes(*pair);
    m_draw.sound = [folder, scratch, target, expected, bytes](const Run& run) {
        const bool toFile = !target.isEmpty() && target != QLatin1String("-");
        const QByteArray json = toFile ? ReadWholeFile(QDir(folder).filePath(target)) : run.out;
        if (toFile && !run.out.isEmpty())
            return QStringLiteral("export -o printed on standard output too");
        if (json != expected)
            return QStringLiteral("export wrote other JSON than the file's");
        // The JSON imports back into the same bytes.
        const Run back = RunIn(scratch, {QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("back.orv")}, json);
        const std::optional<SettingsPair> again = Loaded(QDir(scratch).filePath(QStringLiteral("back.orv")));
        if (back.status != 0 || !again || PairBytes(*again) != bytes)
            return QStringLiteral("the exported JSON does not import back into the same bytes (import: status %1, %2)")
                .arg(back.status)
                .arg(QString::fromUtf8(back.err));
        return QString();
    };
}

void Drawer::importFile()
{
    m_draw.command = QStringLiteral("import");
    const QString json = jsonFile();
    const QString target = outputTarget(QStringLiteral(".orv"), json, false);
    // Import needs -o, so a missing target is a refusal.
    if (target.isEmpty())
        m_draw.refuse(QStringLiteral("import without -o"));
    const QString earlier = chance(8) ? freshName(QStringLiteral(".orv")) : QString();
    compose({}, {json}, OutputOptions(target, m_random, earlier));
    // Recorded even when empty or when the draw is refused.
    m_draw.output = target;
    // Any refusal ends the setup here, so the SettingsFromJson call below never sees refused JSON.
    if (!m_draw.refusal.isEmpty())
        return;
    const QByteArray expected = PairBytes(SettingsFromJson(m_draw.json));
    const QString folder = m_folder;
    m_draw.sound = [folder, target, expected](const Run& run) {
        const std::optional<SettingsPair> written = Loaded(QDir(folder).filePath(target));
        if (!written)
            return QStringLiteral("import wrote no settings file");
        if (PairBytes(*written) != expected)
            return QStringLiteral("import wrote other settings than the JSON gives");
        return run.out.isEmpty() ? QString() : QStringLiteral("import printed on standard output");
    };
}

void Drawer::set()
{
    m_draw.command = QStringLiteral("set");
    // The file is forced to be good 70% of the time.
    const QString file = settingsFile(chance(70));
    QStringList assignments;
    // Zero to four assignments.
    for (int n = below(5); n > 0; --n)
        assignments << assignment();
    if (assignments.isEmpty())
        m_draw.refuse(QStringLiteral("set without a setting"));
    const QString target = outputTarget(QStringLiteral(".orv"), file, true);
    const QString earlier = chance(8) ? freshName(QStringLiteral(".orv")) : QString();
    compose({}, QStringList{file} + assignments, OutputOptions(target, m_random, earlier));
    // Without -o, set rewrites the input file. An empty output means the settings went to standard
    // output.
    m_draw.output = target.isEmpty() ? file : target == QLatin1String("-") ? QString()
                                                                           : target;
    const std::optional<SettingsPair> base = Loaded(path(file));
    if (!base || assignments.isEmpty())
        return;
    // The values as the library takes them, one after another.
    SettingsPair pair = *base;
    QList<std::pair<QString, QString>> given;
    try {
        QStringList keys;
        for (const QString& a : assignments) {
            const auto [key, value] = SplitAssignment(a);
            if (keys.contains(key))
                throw AppError(QStringLiteral("twice"));
            keys << key;
            AssignSetting(pair, *base, key, value);
            given << std::pair{key, value};
        }
    } catch (const AppError&) {
        m_draw.refuse(QStringLiteral("a setting is refused"));
        return;
    }
    const QString folder = m_folder;
    const QString scratch = m_scratch;
    const QString written = m_draw.output;
    const QByteArray expected = PairBytes(pair);
    m_draw.sound = [folder, scratch, written, expected, given](const Run& run) {
        SettingsPair result;
        try {
            // Empty `written` means the settings are read from standard output.
            if (written.isEmpty())
                DecompressSettings(run.out, result.config, result.users);
            else
                LoadSettingsFile(QDir(folder).filePath(written), result.config, result.users);
        } catch (const AppError& e) {
            return QStringLiteral("set wrote no settings file: ") + e.message();
        }
        if (PairBytes(result) != expected)
            return QStringLiteral("set wrote other settings than the values given");
        // export shows each value as it was given.
        const QString copy = QDir(scratch).filePath(QStringLiteral("set.orv"));
        SaveSettingsFile(result.config, copy, result.users);
        const Run shown = RunIn(scratch, {QStringLiteral("export"), copy}, {});
        const QJsonObject json = QJsonDocument::fromJson(shown.out).object();
        for (const auto& [key, value] : given) {
            const SettingKind kind = FindSetting(key)->kind;
            if (kind == SettingKind::Number || kind == SettingKind::Text || kind == SettingKind::Code
                || kind == SettingKind::Flag || kind == SettingKind::ExitTimeFlag) {
                if (json.value(key) != SettingValueFromText(key, value))
                    return QStringLiteral("export shows %1 as %2 after it was set to \"%3\"")
                        .arg(key, QString::fromUtf8(QJsonDocument(QJsonArray{json.value(key)}).toJson(QJsonDocument::Compact)), value);
            }
        }
        return QString();
    };
}

void Drawer::sheet()
{
    m_draw.command = QStringLiteral("sheet");
    m_draw.repeatable = false;  // a PDF carries the time it was made
    const QString file = settingsFile(chance(70));
    const QString target = outputTarget(QStringLiteral(".pdf"), file, true);
    if (target.isEmpty())
        m_draw.refuse(QStringLiteral("sheet without -o"));
    compose({}, {file}, OutputOptions(target, m_random, {}));
    if (target != QLatin1String("-"))
        m_draw.output = target;
    const QString folder = m_folder;
    // Output to "-" is checked on standard output, otherwise in the file. It needs the PDF header
    // and an end-of-file marker.
    m_draw.sound = [folder, target](const Run& run) {
        const QByteArray pdf = target == QLatin1String("-") ? run.out : ReadWholeFile(QDir(folder).filePath(target));
        return pdf.startsWith("%PDF-") && pdf.contains("%%EOF") ? QString() : QStringLiteral("sheet wrote no whole PDF");
    };
}

void Drawer::onPort()
{
    m_draw.onPort = true;
    // No helper creates this port path, so every port command here meets a missing port.
    m_draw.port = path(QStringLiteral("brak portu"));
    QList<QStringList> options{{QStringLiteral("--port"), m_draw.port}};
    if (chance(30))
        options << QStringList{QStringLiteral("-q")};
    QStringList positionals;
    QList<QStringList> outputs;
    switch (below(3)) {
    case 0: {
        m_draw.command = QStringLiteral("read");
        const QString target = outputTarget(QStringLiteral(".orv"), {}, true);
        if (target.isEmpty())
            m_draw.refuse(QStringLiteral("read without -o"));
        outputs = OutputOptions(target, m_random, {});
        break;
    }
    case 1:
        m_draw.command = QStringLiteral("compare");
        positionals << settingsFile(chance(50));
        break;
    default:
        m_draw.command = QStringLiteral("program");
        positionals << settingsFile(chance(50));
        // Settings the module would not hold whole are refused before the port.
        m_draw.mayRefuse = {positionals.last()};
        if (chance(30))
            options << QStringList{QStringLiteral("--verify")};
    }
    compose(options, positionals, outputs);
}

}  // namespace

// Standard input is written and closed before the wait, so a command reading "-" sees its end.
// After HungAfterMs the process is killed and given 5 s more. `status` means little when `crashed`
// is set.
Run RunIn(const QString& folder, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.setProgram(QStringLiteral(VARNEL_CLI));
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start();
    process.write(input);
    process.closeWriteChannel();
    Run run;
    run.ended = process.waitForFinished(HungAfterMs);
    run.ms = timer.elapsed();
    if (!run.ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// POSIX single quoting: each ' becomes '\'' (close, escaped quote, reopen), so "it's" becomes
// 'it'\''s'. An empty argument does not match and is quoted as ''.
QString Quoted(const QString& argument)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    QString quoted = argument;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// The Drawer is a temporary here, so hugeStream needs to live only through this call.
Draw MakeDraw(quint32 seed, quint32 n, const QString& folder, const QString& scratch, const QByteArray& hugeStream)
{
    return Drawer(seed, n, folder, scratch, hugeStream).draw();
}
