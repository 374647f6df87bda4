// A seeded random search over "varnel-cli program --series", run as a
// process against the module simulator: each seed draws a series CSV (as the
// window's search does: both separators, the codings, quoting, blank lines,
// short, long and repeated rows, and now and then one fault), the answers
// typed at the prompts (Enter, "s", "r", "q", with blanks or in capitals,
// words the command does not know, and the input ending anywhere), --verify
// and --backup-dir, now and then a log begun by an earlier series, and a
// module that stores every PIN's first digit as "1" or one that stores what
// it gets, replying in pieces, late or split. The command must keep its
// promises:
//  - a CSV with a fault is refused with status 2 before anything is sent,
//    naming the row, the header's column or the file's line, and no log is
//    written; a CSV without one is taken;
//  - each answer does what the prompt says, the summary counts each row by
//    its last end (rows not reached as skipped) and the status is 0 only when
//    every row was programmed;
//  - the log holds one line per programmed, skipped or stopped row, in order,
//    each with its row, label, result and check, and a copy where one was
//    asked for, after the earlier lines of a log begun before;
//  - the module holds what the program's own functions make of the template
//    and the row programmed last.
// Rows are fixed seeds; VARNEL_CLI_SERIES_SEEDS ("1-200" or "7,19") runs
// others. A failure prints the seed, the CSV, the answers and the module.
#include "AppError.h"
#include "CliModule.h"
#include "CliRun.h"
#include "RandomSeriesCsv.h"
#include "SeedList.h"
#include "SeriesCheck.h"
#include "SeriesCsv.h"
#include "SeriesLog.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SettingsSeries.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int ProgrammedBytes = 1195;  // the image bytes a programming run writes
const QString TemplatePin = QStringLiteral("9999");

// A line of the log as it must read.
struct Logged {
    int row = 0;
    QString label;
    QString result;  // the whole result, or the start of a failure's
    QString check;
    bool copy = false;
};

struct Draw {
    quint32 seed = 0;
    DrawnCsv csv;
    QStringList answers;
    bool endWithoutQuit = false;  // the input ends after the answers
    bool verify = false;
    bool backup = false;
    bool pinFault = false;  // the module stores every PIN's first digit as "1"
    QByteArray priorLog;    // what the log held before, from an earlier series
    SimulatorOptions options;
};

Draw MakeDraw(quint32 seed)
{
    Draw d;
    d.seed = seed;
    d.csv = DrawCsv(seed);
    QRandomGenerator r(seed ^ 0xc11u);
    d.verify = r.bounded(2) == 0;
    d.backup = r.bounded(4) == 0;
    d.pinFault = r.bounded(3) == 0;
    if (d.pinFault) {
        d.options.corruptAddress = SimPinImageAddress();
        d.options.corruptValue = '1';
    }
    if (r.bounded(3) == 0) {
        d.options.chunkSize = 8 + int(r.bounded(200));
        d.options.chunkGapMs = int(r.bounded(2));
    }
    d.options.replyDelayMs = r.bounded(3) == 0 ? int(r.bounded(30)) : 0;
    if (r.bounded(4) == 0) {
        d.options.fault = SimulatorOptions::Fault::SplitReplies;
        d.options.splitGapMs = int(r.bounded(30));
    }
    d.options.finishWithFive = r.bounded(3) == 0;
    d.options.leadByte = quint8(r.bounded(256));
    const int count = int(r.bounded(2 * qMax<qsizetype>(1, d.csv.rows.size()) + 3));
    for (int i = 0; i < count; ++i) {
        static const char* const words[] = {"", "", "", "", "", "s", "r", "q", " S ", "R", "x", "tak"};
        d.answers << QString::fromLatin1(words[r.bounded(int(std::size(words)))]);
    }
    d.endWithoutQuit = r.bounded(2) == 0;
    if (r.bounded(3) == 0) {
        const QChar separator = r.bounded(2) == 0 ? QChar(u';') : QChar(u',');
        d.priorLog = Utf8ByteOrderMark + CsvLine(SeriesLogColumns(), separator)
                     + CsvLine({QStringLiteral("7"), QStringLiteral("Dawny; moduł"), QStringLiteral("2026-12-01 10:00:00"),
                                SeriesWords::Skipped(), QString(), QString()},
                               separator);
        if (r.bounded(2) == 0)
            d.priorLog.chop(2);
    }
    return d;
}

QString Describe(const Draw& d)
{
    const SimulatorOptions& o = d.options;
    QStringList shown;
    for (const QString& answer : d.answers)
        shown << u'"' + answer + u'"';
    return QStringLiteral("\n   seed %1\n   CSV (%2):\n%3\n   answers: %4%5\n   verify %6, backup %7, PIN stored as 1xxx %8, "
                          "chunkSize %9, chunkGapMs %10, replyDelayMs %11, split replies %12 (gap %13), finishWithFive %14")
        .arg(d.seed)
        .arg(FaultName(d.csv.fault), EscapedBytes(d.csv.bytes), shown.join(u' '),
             d.endWithoutQuit ? QStringLiteral(", then the end of the input") : QStringLiteral(", then q"))
        .arg(d.verify)
        .arg(d.backup)
        .arg(d.pinFault)
        .arg(o.chunkSize)
        .arg(o.chunkGapMs)
        .arg(o.replyDelayMs)
        .arg(o.fault == SimulatorOptions::Fault::SplitReplies)
        .arg(o.splitGapMs)
        .arg(o.finishWithFive);
}

// The PIN a row's module gets: its own, or the template's.
QString PinOf(const SettingsSeries& series, const SeriesRow& row)
{
    const qsizetype k = series.keys.indexOf(QStringLiteral("basic.sim_pin"));
    return k >= 0 && !row.values.value(k).isEmpty() ? row.values.value(k) : TemplatePin;
}

class Round {
public:
    Round(const Draw& d, const QString& folder) : m_d(d), m_dir(folder) {}

    QString run()
    {
        SettingsPair templatePair = SettingsPair::StartUp();
        TextToCounted(TemplatePin, templatePair.config.SimPin);
        const QString templatePath = m_dir.filePath(QStringLiteral("wzor.orv"));
        const QString csvPath = m_dir.filePath(QStringLiteral("seria.csv"));
        const QString logPath = m_dir.filePath(QStringLiteral("wynik.csv"));
        const QString backups = m_dir.filePath(QStringLiteral("kopie"));
        if (!SaveSettingsFile(templatePair.config, templatePath, templatePair.users) || !WriteBytes(csvPath, m_d.csv.bytes)
            || (!m_d.priorLog.isEmpty() && !WriteBytes(logPath, m_d.priorLog)))
            return QStringLiteral("the files could not be written");
        // The template as the command reads it.
        LoadSettingsFile(templatePath, templatePair.config, templatePair.users);

        QString refusal;
        SettingsSeries series;
        try {
            series = ReadSettingsSeries(m_d.csv.bytes);
            refusal = series.rows.isEmpty() ? QStringLiteral("brak wierszy z modułami pod nagłówkiem.")
                                            : CheckSettingsSeries(templatePair, series).value(0);
        } catch (const AppError& error) {
            refusal = error.message();
        }

        Module module(m_d.options);
        QStringList arguments{"program", templatePath, "--series", csvPath, "--port", module.port(), "--log", logPath};
        if (m_d.verify)
            arguments << "--verify";
        if (m_d.backup)
            arguments << "--backup-dir" << backups;
        QByteArray input;
        for (const QString& answer : m_d.answers)
            input += answer.toUtf8() + '\n';
        if (!m_d.endWithoutQuit)
            input += "q\n";
        const CliResult result = RunCli(arguments, input);
        if (!result.finished)
            return QStringLiteral("hung, or ended by a signal");

        const bool faulty = m_d.csv.fault != CsvFault::None && m_d.csv.fault != CsvFault::DamagedByte;
        if (faulty || !refusal.isEmpty()) {
            if (m_d.csv.fault == CsvFault::None)
                return QStringLiteral("a CSV with no fault refused: ") + refusal;
            if (result.exitCode != 2)
                return QStringLiteral("a CSV with a fault ended with status %1: %2").arg(result.exitCode).arg(result.err);
            const QString named = QStringLiteral("seria.csv: ");
            const qsizetype at = result.err.indexOf(named);
            const QString first = at < 0 ? QString() : result.err.mid(at + named.size());
            if (faulty && !first.startsWith(m_d.csv.refusal, Qt::CaseInsensitive))
                return QStringLiteral("the refusal reads \"%1\", where it should begin \"%2\"").arg(result.err, m_d.csv.refusal);
            if (!faulty && !first.startsWith(QStringLiteral("wiersz ")) && !first.startsWith(QStringLiteral("Nagłówek, kolumna ")))
                return QStringLiteral("the refusal names no row or column: ") + result.err;
            if (module.simulator.counters().bytesIn != 0)
                return QStringLiteral("bytes were sent for a refused CSV");
            if (ReadBytes(logPath) != m_d.priorLog)
                return QStringLiteral("a log was written for a refused CSV");
            return {};
        }
        return checkSeries(series, templatePair, result, module, logPath, backups);
    }

private:
    // What the answers must do, as the prompts say; then the command's summary, status, log and module.
    QString checkSeries(const SettingsSeries& series, const SettingsPair& templatePair, const CliResult& result,
                        const Module& module, const QString& logPath, const QString& backups)
    {
        enum State { Waiting,
                     Succeeded,
                     Failed,
                     Skipped };
        const qsizetype n = series.rows.size();
        QList<State> states(n, Waiting);
        QList<bool> verified(n, false);
        QList<Logged> logged;
        QStringList answers = m_d.answers;
        if (!m_d.endWithoutQuit)
            answers << QStringLiteral("q");
        qsizetype next = 0;
        qsizetype last = -1;
        qsizetype programmedLast = -1;
        int runs = 0;
        for (;;) {
            const bool done = next >= n;
            if (done && (last < 0 || states.at(last) != Failed))
                break;
            if (answers.isEmpty()) {  // the end of the input stops the series
                if (!done)
                    logged.append({series.rows.at(next).number, series.rows.at(next).label, SeriesWords::Stopped(), {}, false});
                break;
            }
            const QString answer = answers.takeFirst().trimmed().toLower();
            const bool stop = (answer.isEmpty() && done) || answer == QLatin1String("q");
            const bool skip = answer == QLatin1String("s") && !done;
            const bool repeat = answer == QLatin1String("r");
            if (!stop && !skip && !repeat && !answer.isEmpty())
                continue;  // asked again
            if (stop) {
                if (!done)
                    logged.append({series.rows.at(next).number, series.rows.at(next).label, SeriesWords::Stopped(), {}, false});
                break;
            }
            if (repeat && last < 0)
                continue;
            const qsizetype index = repeat ? last : next;
            const SeriesRow& row = series.rows.at(index);
            if (skip) {
                states[index] = Skipped;
                verified[index] = false;
                logged.append({row.number, row.label, SeriesWords::Skipped(), {}, false});
            } else {
                ++runs;
                programmedLast = index;
                last = index;
                const bool good = !m_d.verify || !m_d.pinFault || PinOf(series, row).startsWith(u'1');
                states[index] = good ? Succeeded : Failed;
                verified[index] = good && m_d.verify;
                const QString check = !m_d.verify ? QString() : good ? SeriesWords::Matched()
                                                                     : SeriesWords::Differed();
                const QString ended = !good        ? SeriesWords::FailedBecause(QStringLiteral("Weryfikacja: 1 różnica"))
                                      : m_d.verify ? SeriesWords::Verified()
                                                   : SeriesWords::Programmed();
                logged.append({row.number, row.label, ended, check, m_d.backup});
            }
            if (!repeat)
                ++next;
        }

        const int programmed = int(states.count(Succeeded));
        const int failed = int(states.count(Failed));
        const int skipped = int(states.count(Skipped) + states.count(Waiting));
        const QString summary = QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3, pominięte: %4.\n")
                                    .arg(programmed)
                                    .arg(verified.count(true))
                                    .arg(failed)
                                    .arg(skipped);
        if (result.out != summary)
            return QStringLiteral("the summary reads \"%1\", where \"%2\"\n   stderr: %3").arg(result.out, summary, result.err);
        const int status = failed == 0 && skipped == 0 ? 0 : 1;
        if (result.exitCode != status)
            return QStringLiteral("status %1, where %2").arg(result.exitCode).arg(status);
        if (module.simulator.counters().programmingRuns != runs)
            return QStringLiteral("%1 programming runs, where %2").arg(module.simulator.counters().programmingRuns).arg(runs);

        if (QString broken = checkLog(logPath, series.separator, logged, backups); !broken.isEmpty())
            return broken;

        // The module holds the row programmed last.
        if (programmedLast >= 0) {
            const SettingsPair pair = SeriesRowSettings(templatePair, series, series.rows.at(programmedLast));
            QByteArray wanted = EncodedImageBytes(StoredAfterOpening(pair.config)).left(ProgrammedBytes);
            if (m_d.pinFault)
                wanted[SimPinImageAddress()] = '1';
            if (module.simulator.memory().left(ProgrammedBytes) != wanted)
                return QStringLiteral("the module does not hold the settings of the row programmed last");
        }
        return {};
    }

    QString checkLog(const QString& path, QChar separator, const QList<Logged>& logged, const QString& backups)
    {
        const QByteArray bytes = ReadBytes(path);
        const QByteArray& prior = m_d.priorLog;
        if (logged.isEmpty() && !prior.isEmpty())
            return bytes == prior ? QString() : QStringLiteral("an earlier log changed: ") + EscapedBytes(bytes);
        CsvTable table;
        qsizetype earlier = 0;
        if (const QString fault = CheckSeriesLogWhole(bytes, prior, separator, logged.size(), table, earlier); !fault.isEmpty())
            return fault;
        for (qsizetype i = 0; i < logged.size(); ++i) {
            const QStringList& f = table.records.at(earlier + i + 1).fields;
            const Logged& e = logged.at(i);
            const bool resultRight = e.result.startsWith(SeriesWords::FailedBecause({})) ? f.value(3).startsWith(e.result)
                                                                                         : f.value(3) == e.result;
            if (f.size() != 6 || f[0] != QString::number(e.row) || f[1] != e.label || !resultRight || f[4] != e.check)
                return QStringLiteral("log line %1 reads \"%2\", where row %3 \"%4\": \"%5\" \"%6\"")
                    .arg(i + 2)
                    .arg(f.join(u'|'))
                    .arg(e.row)
                    .arg(e.label, e.result, e.check);
            if (!QDateTime::fromString(f[2], QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
                return QStringLiteral("log line %1 has no time").arg(i + 2);
            const QString copy = QDir::fromNativeSeparators(f[5]);
            if (e.copy != !copy.isEmpty() || (e.copy && (!copy.startsWith(backups) || !QFileInfo::exists(copy))))
                return QStringLiteral("log line %1 names the copy \"%2\"").arg(i + 2).arg(f[5]);
        }
        return {};
    }

    const Draw& m_d;
    QDir m_dir;
};

QList<quint32> OwnSeeds()
{
    QList<quint32> seeds;
    for (quint32 seed = 101; seed <= 114; ++seed)
        seeds << seed;
    return seeds;
}

}  // namespace

class TestCliRandomSeries : public QObject {
    Q_OBJECT

private slots:
    void promisesHold_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : SeedList("VARNEL_CLI_SERIES_SEEDS", OwnSeeds()))
            QTest::addRow("seed %u, %s", seed, qPrintable(FaultName(DrawCsv(seed).fault))) << seed;
    }

    void promisesHold()
    {
        QFETCH(quint32, seed);
        const Draw draw = MakeDraw(seed);
        QTemporaryDir folder;
        Round round(draw, folder.path());
        const QString broken = round.run();
        if (!broken.isEmpty() || qEnvironmentVariableIsSet("VARNEL_SERIES_TRACE"))
            qInfo("%s%s", qPrintable(broken), qPrintable(Describe(draw)));
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + broken));
    }
};

QTEST_GUILESS_MAIN(TestCliRandomSeries)
#include "tst_cli_random_series.moc"
