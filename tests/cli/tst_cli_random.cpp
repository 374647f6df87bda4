// A seeded random search of varnel-cli on files. Each draw makes one command
// line (show, diff, export, import, set, now and then sheet, or a module
// command on a port that does not exist) over files of every sort: good ones
// (the fixtures, files the library saves, a file with settings changed) and
// damaged ones (cut short, bytes flipped, empty, a stream of the wrong length,
// garbage, a huge stream, a folder, a named pipe, a missing file, no name),
// named with spaces, Polish letters or a leading "-"; JSON for import with
// random damage; set with keys of the catalog given random values, and
// unknown keys; options in random order, unknown, repeated or without their
// value, now and then -h; -o at a folder, a pipe, the input itself, into a
// missing folder or a file. The line runs as a process in a folder of its
// own, and the program keeps its promises:
//  - it ends by itself, never by a signal;
//  - its status is the one the inputs call for: 2 for a refused argument,
//    file or value, 3 for the missing port, 1 only from diff when the files
//    differ, else 0;
//  - a refusal is a short message on standard error that begins with
//    "varnel-cli: " and names the file at fault, with nothing on standard
//    output and no noise of the libraries;
//  - what a success writes is sound: export's JSON is the file's and imports
//    back into the same bytes, import's file holds what the JSON says, set's
//    file holds the values set (and export shows them), show --json is the
//    file's JSON, diff's status is the library's comparison, sheet writes a
//    whole PDF;
//  - a refusal leaves every file of the folder as it was and adds none; a
//    success changes or adds its output only;
//  - the same line run again on the same files gives the same status, output
//    and files;
//  - -h or --help before any "--" gives the command's help and changes nothing.
// The files are read and made with the program's own library, never by a
// second reading of the format. The rows are fixed seeds; CLI_RANDOM_SEEDS
// ("1-200", "3,17,40-45") and CLI_RANDOM_DRAWS (draws per seed) run others,
// for a longer search; CLI_RANDOM_TRACE prints every draw. A broken promise
// names the seed, the draw, the command line and how each of its files was made.
#include "CliRandomDraws.h"

#include "SeedList.h"
#include "TestBytes.h"

#include <QDirIterator>
#include <QMap>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr int DefaultDraws = 25;
// A port that does not exist is refused at once, not after a time-out.
constexpr int NoPortWithinMs = 5000;

QList<quint32> Seeds()
{
    return SeedList("CLI_RANDOM_SEEDS", {1, 2, 3, 4});
}

int Draws()
{
    const int given = qEnvironmentVariableIntValue("CLI_RANDOM_DRAWS");
    return given > 0 ? given : DefaultDraws;
}

// Every file and folder under a folder, by relative path: "d" for a folder,
// "p" for a named pipe (never opened: that would wait for a writer), "f" and
// the bytes for a file.
using FolderState = QMap<QString, QByteArray>;

FolderState StateOf(const QString& folder)
{
    FolderState state;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        state.insert(root.relativeFilePath(path), info.isDir()    ? QByteArray("d")
                                                  : info.isFile() ? "f" + ReadWholeFile(path)
                                                                  : QByteArray("p"));
    }
    return state;
}

void Restore(const QString& folder, const FolderState& state)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QDir root(folder);
    for (auto it = state.begin(); it != state.end(); ++it) {
        if (it.value() == "d")
            root.mkpath(it.key());
#ifdef Q_OS_UNIX
        else if (it.value() == "p")
            mkfifo(QFile::encodeName(root.filePath(it.key())).constData(), 0600);
#endif
        else
            WriteWholeFile(root.filePath(it.key()), it.value().mid(1));
    }
}

// What changed between two states, for a report: "added x", "changed y".
QStringList Changes(const FolderState& before, const FolderState& after, const QString& except = {})
{
    QStringList changes;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == except)
            continue;
        if (!after.contains(it.key()))
            changes << QStringLiteral("removed \"%1\"").arg(it.key());
        else if (after.value(it.key()) != it.value())
            changes << QStringLiteral("changed \"%1\"").arg(it.key());
    }
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.key() != except && !before.contains(it.key()))
            changes << QStringLiteral("added \"%1\"").arg(it.key());
    return changes;
}

// The noise of a library or of a crash that must never reach a person.
bool HasNoise(const QString& text)
{
    static const QRegularExpression noise(QStringLiteral(
        "\\bQ[A-Z]\\w+::|QObject|QFile|QIODevice|QProcess|QSocket|QJson|QCoreApplication|qt\\.|\\bQt\\b|terminate called|what\\(\\)|"
        "std::|Segmentation|Aborted|core dumped|Sanitizer|runtime error|Assertion|ASSERT|\\bWarning\\b|\\bError\\b"));
    return noise.match(text).hasMatch();
}

QString Described(const Draw& draw, const QString& folder)
{
    QStringList line{QStringLiteral("varnel-cli")};
    for (const QString& argument : draw.arguments)
        line << Quoted(argument);
    QString text = QStringLiteral("   in %1\n   %2\n").arg(Quoted(folder), line.join(u' '));
    for (const QString& file : draw.files)
        text += QStringLiteral("   %1\n").arg(file);
    text += draw.refusal.isEmpty() ? QStringLiteral("   expected: done\n")
                                   : QStringLiteral("   expected: refused, %1\n").arg(draw.refusal);
    return text;
}

QString Shown(const Run& run)
{
    return QStringLiteral("status %1 after %2 ms\n   stdout: %3\n   stderr: %4")
        .arg(run.status)
        .arg(run.ms)
        .arg(QString::fromUtf8(run.out.left(300)), QString::fromUtf8(run.err.left(600)));
}

// What the run broke of the promises, or empty.
QString Judged(const Draw& draw, const Run& run, const FolderState& before, const FolderState& after,
               const QString& folder)
{
    if (!run.ended)
        return QStringLiteral("no end within %1 ms").arg(HungAfterMs);
    if (run.crashed)
        return QStringLiteral("killed by a signal");
    if (draw.help) {
        if (run.status != 0 || !run.err.isEmpty()
            || !run.out.startsWith(QStringLiteral("Użycie: varnel-cli %1 ").arg(draw.command).toUtf8()))
            return QStringLiteral("-h did not give the command's help");
        const QStringList changes = Changes(before, after);
        return changes.isEmpty() ? QString() : QStringLiteral("the help changed files: ") + changes.join(QStringLiteral(", "));
    }
    const int expected = !draw.refusal.isEmpty() ? 2 : draw.onPort ? 3
                                                                   : draw.done;
    if (run.status == 2 && expected == 3 && !draw.mayRefuse.isEmpty()) {
        Draw refused = draw;
        refused.refuse(QStringLiteral("settings the module would not hold"), draw.mayRefuse);
        return Judged(refused, run, before, after, folder);
    }
    if (run.status != expected)
        return QStringLiteral("status %1, expected %2").arg(run.status).arg(expected);
    if (draw.onPort && run.ms > NoPortWithinMs)
        return QStringLiteral("a missing port took %1 ms").arg(run.ms);
    if (run.status >= 2) {
        const QString err = QString::fromUtf8(run.err);
        if (!err.startsWith(QLatin1String("varnel-cli: ")) || !err.endsWith(u'\n'))
            return QStringLiteral("the refusal is no line \"varnel-cli: ...\"");
        if (err.count(u'\n') > 4)
            return QStringLiteral("a message of %1 lines").arg(err.count(u'\n'));
        // The serial port's own words stand as the module's manual gives them.
        QString ours = err;
        ours.remove(QStringLiteral("Unable to open com port"));
        if (HasNoise(ours))
            return QStringLiteral("noise in the message");
        if (!run.out.isEmpty())
            return QStringLiteral("output on standard output with the refusal");
        if (draw.onPort && run.status == 3 && !err.contains(draw.port))
            return QStringLiteral("the message does not name the port");
        bool named = draw.named.isEmpty();
        for (const QString& name : draw.named)
            named = named || err.contains(name + QStringLiteral(": "))
                    || err.contains(QDir::cleanPath(QDir(folder).absoluteFilePath(name)));
        if (!named)
            return QStringLiteral("the message does not name %1").arg(draw.named.join(QStringLiteral(" or ")));
        const QStringList changes = Changes(before, after);
        if (!changes.isEmpty())
            return QStringLiteral("the refusal left files changed: ") + changes.join(QStringLiteral(", "));
        return {};
    }
    if (!run.err.isEmpty())
        return QStringLiteral("a message on standard error with status %1").arg(run.status);
    const QStringList changes = Changes(before, after, draw.output);
    if (!changes.isEmpty())
        return QStringLiteral("files changed besides the output: ") + changes.join(QStringLiteral(", "));
    if (!draw.output.isEmpty() && !after.value(draw.output).startsWith('f'))
        return QStringLiteral("no output file \"%1\"").arg(draw.output);
    return draw.sound ? draw.sound(run) : QString();
}

}  // namespace

class TestCliRandom : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_hugeStream;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_hugeStream = Deflate(QByteArray(65 * 1024 * 1024, '\0'));
    }

    void promisesHold_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : Seeds())
            QTest::addRow("seed %u", seed) << seed;
    }

    // Each draw of the seed: the line once, judged, and every third draw again
    // on the files as they were.
    void promisesHold()
    {
        QFETCH(quint32, seed);
        for (quint32 n = 1; n <= quint32(Draws()); ++n) {
            const QString folder = m_dir.filePath(QStringLiteral("seed %1 draw %2").arg(seed).arg(n));
            const QString scratch = folder + QStringLiteral(" extra");
            QVERIFY(QDir().mkpath(folder) && QDir().mkpath(scratch));
            const Draw draw = MakeDraw(seed, n, folder, scratch, m_hugeStream);
            const QString where = QStringLiteral("seed %1, draw %2: ").arg(seed).arg(n);

            const FolderState before = StateOf(folder);
            const Run run = RunIn(folder, draw.arguments, draw.input);
            const FolderState after = StateOf(folder);
            const QString broken = Judged(draw, run, before, after, folder);
            if (qEnvironmentVariableIsSet("CLI_RANDOM_TRACE"))
                qInfo().noquote() << where + Shown(run).section(u'\n', 0, 0) + u'\n' + Described(draw, folder);
            QVERIFY2(broken.isEmpty(), qPrintable(where + broken + u'\n' + Described(draw, folder) + QStringLiteral("   ") + Shown(run)));

            if (draw.repeatable && n % 3 == 0) {
                Restore(folder, before);
                const Run again = RunIn(folder, draw.arguments, draw.input);
                const bool same = again.status == run.status && again.out == run.out && again.err == run.err
                                  && StateOf(folder) == after;
                QVERIFY2(same, qPrintable(where + QStringLiteral("run again, it did otherwise\n") + Described(draw, folder)
                                          + QStringLiteral("   first: ") + Shown(run) + QStringLiteral("\n   again: ")
                                          + Shown(again)));
            }
            QDir(folder).removeRecursively();
            QDir(scratch).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestCliRandom)
#include "tst_cli_random.moc"
