// The copy before, the programming run and the check after, as the window and
// the command line both run them, against the module simulator on a
// pseudo-terminal.
#include "AppError.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "ModuleMessages.h"
#include "ModuleSimulator.h"
#include "ProgrammingSequence.h"
#include "RecordingLinkHost.h"
#include "SeriesLog.h"
#include "SettingsToProgram.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Ending = ProgrammingOutcome::Ending;
Q_DECLARE_METATYPE(SimulatorOptions)

namespace {

// The three lines a programming run adds to the host, in order, from its start through its
// progress to its end; rows build their expected lines around them.
const QStringList Run{LinkMessages::ProgrammingStarted(), LinkMessages::ProgressStart(), LinkMessages::ProgrammingDone()};

}  // namespace

class TestProgrammingSequence : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void steps_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        QTest::addColumn<QString>("obstacle");  // "port": no such port; "folder": the copies' folder is a file
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("lines");  // each the beginning of a line added, in order
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("result");  // the beginning of the result
        QTest::addColumn<QString>("verification");
        QTest::addColumn<int>("runs");  // programming runs the module took

        // One option set per module behaviour: a module that never answers, one that ignores
        // read-back requests, and one that corrupts a single programmed byte.
        SimulatorOptions silent;
        silent.fault = SimulatorOptions::Fault::Silent;
        SimulatorOptions deafToReads;
        deafToReads.ignoreReadBack = true;
        SimulatorOptions faulty;
        faulty.corruptAddress = 1190;  // the exit delay

        const QString copied = QStringLiteral("Kopia zapasowa modułu: ");
        const QString error = QStringLiteral("Unable to open com port (win error code: 2)");
        // With no copy and no check, a good run adds only its three lines and ends Programmed with
        // no verification text.
        QTest::newRow("the run alone") << SimulatorOptions{} << "" << false << false << Run << int(Ending::Programmed)
                                       << SeriesWords::Programmed() << "" << 1;
        QTest::newRow("copy, run, check") << SimulatorOptions{} << "" << true << true
                                          << QStringList{copied} + Run + QStringList{ModuleMessages::VerifyPassed()}
                                          << int(Ending::Verified) << SeriesWords::Verified() << SeriesWords::Matched() << 1;
        // A module that ignores reads fails the copy, so the sequence stops before programming and
        // the module records no run.
        QTest::newRow("copy not read") << deafToReads << "" << true << true
                                       << QStringList{LinkMessages::NoReply(), ModuleMessages::BackupNotRead()}
                                       << int(Ending::NoBackup) << SeriesWords::FailedBecause(ModuleMessages::BackupNotRead())
                                       << "" << 0;
        // A file stands where the copies' folder should go, so the copy cannot be saved and
        // nothing is programmed; only the line's beginning is compared because it continues with
        // the error's details.
        QTest::newRow("copy not saved")
            << SimulatorOptions{} << "folder" << true << false
            << QStringList{QStringLiteral("Nie zaprogramowano: nie udało się zapisać kopii modułu (Nie można utworzyć folderu kopii")}
            << int(Ending::NoBackup) << QStringLiteral("błąd: Nie zaprogramowano: nie udało się zapisać kopii") << "" << 0;
        // With no port the copy fails at once; unlike the copy-not-read row there is no no-reply
        // line, only the copy's failure.
        QTest::newRow("copy from a missing port") << SimulatorOptions{} << "port" << true << true
                                                  << QStringList{ModuleMessages::BackupNotRead()} << int(Ending::NoBackup)
                                                  << SeriesWords::FailedBecause(ModuleMessages::BackupNotRead()) << "" << 0;
        QTest::newRow("module silent") << silent << "" << false << true << QStringList{LinkMessages::NoReply()}
                                       << int(Ending::NotProgrammed) << SeriesWords::FailedBecause(LinkMessages::NoReply())
                                       << "" << 0;
        // A port that cannot be opened adds no line at all; its message goes to the host's errors
        // and into the result.
        QTest::newRow("missing port") << SimulatorOptions{} << "port" << false << true << QStringList{}
                                      << int(Ending::NotProgrammed) << SeriesWords::FailedBecause(ErrorBoxText(error)) << "" << 0;
        // The corrupted byte makes the check report one difference even though the run itself
        // completed, so runs is 1.
        QTest::newRow("check finds a difference")
            << faulty << "" << false << true << Run + QStringList{QStringLiteral("Weryfikacja: 1 różnica, pierwsza: ")}
            << int(Ending::Differed) << QStringLiteral("błąd: Weryfikacja: 1 różnica") << SeriesWords::Differed() << 1;
        // The run succeeds, then the check's read is ignored, which gives a no-reply line and a
        // NotVerified ending with the verification marked as not read.
        QTest::newRow("check not answered")
            << deafToReads << "" << false << true
            << Run + QStringList{LinkMessages::NoReply(), ModuleMessages::VerifyNoReply()} << int(Ending::NotVerified)
            << SeriesWords::FailedBecause(ModuleMessages::VerifyNoReply()) << SeriesWords::NotRead() << 1;
    }
    void steps()
    {
        QFETCH(SimulatorOptions, options);
        QFETCH(QString, obstacle);
        QFETCH(bool, backup);
        QFETCH(bool, verify);
        QFETCH(QStringList, lines);
        QFETCH(int, ending);
        QFETCH(QString, result);
        QFETCH(QString, verification);
        QFETCH(int, runs);

        ModuleSimulator module(options);
        QVERIFY(module.start());
        // The module starts holding an encoded default record, so the copy has a full memory to
        // read before programming overwrites it.
        module.setMemory(EncodedImageBytes(TConfigRecord{}));
        RecordingLinkHost host;
        // The "port" rows point the host at a path that does not exist; every other row uses the
        // simulator's pseudo-terminal.
        host.port = obstacle == QStringLiteral("port") ? QStringLiteral("/dev/varnel-no-such-port") : module.portPath();
        LinkExchange link(host, host.records.ModuleImage);
        // Both the exchange and its reader wait at most 1000 ms for a reply, which keeps the
        // no-reply rows well inside the 20000 ms wait below.
        link.setReplyTimeout(1000);
        link.reader().setReplyTimeout(1000);
        ProgrammingSequence sequence(link, host);

        QTemporaryDir dir;
        ProgrammingSequence::Plan plan;
        plan.verify = verify;
        // Without a copy the plan's backup folder stays empty.
        if (backup)
            plan.backupFolder = dir.filePath(QStringLiteral("kopie"));
        if (obstacle == QStringLiteral("folder"))
            QVERIFY(WriteWholeFile(plan.backupFolder, "a file, not a folder"));

        ProgrammingOutcome outcome;
        bool finished = false;
        connect(&sequence, &ProgrammingSequence::finished, this, [&](const ProgrammingOutcome& o) {
            // Fails if finished is emitted a second time: each start must end in exactly one
            // outcome.
            QVERIFY(!finished);
            outcome = o;
            finished = true;
        });
        // start returns true even for the missing port, because that failure is reported through
        // finished rather than by refusing to start.
        QVERIFY(sequence.start(plan, [] { return SettingsToProgram(); }));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        QVERIFY(!sequence.running());

        // Added lines are compared only by their beginnings, since several of them carry paths or
        // details that vary.
        QCOMPARE(host.added.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(host.added[i].startsWith(lines[i]), qPrintable(host.added[i]));
        // Only the missing port produces a host error, and it carries the text the port layer
        // gives for a port it could not open.
        QCOMPARE(host.errors, obstacle == QStringLiteral("port") ? QStringList{QStringLiteral(
                                  "Unable to open com port (win error code: 2)")}
                                                                 : QStringList{});
        QCOMPARE(int(outcome.ending), ending);
        QVERIFY2(outcome.result.startsWith(result), qPrintable(outcome.result));
        QCOMPARE(outcome.verification, verification);
        // failed() must be true for every ending except Programmed and Verified.
        QCOMPARE(outcome.failed(), ending != int(Ending::Programmed) && ending != int(Ending::Verified));
        // Differences are listed only when the check found some.
        QCOMPARE(outcome.differences.isEmpty(), ending != int(Ending::Differed));
        // The copy is named in the outcome and holds what the module held.
        QCOMPARE(outcome.backup.isEmpty(), !(backup && runs > 0));
        // A copy is named only when one was asked for and a run followed; then it heads the added
        // lines, written with the platform's separators, and the saved file is not empty.
        if (!outcome.backup.isEmpty()) {
            QCOMPARE(host.added.first(), ModuleMessages::BackupSaved(QDir::toNativeSeparators(outcome.backup)));
            QCOMPARE(ReadWholeFile(outcome.backup).isEmpty(), false);
        }
        QCOMPARE(module.counters().programmingRuns, runs);
        // After a run, the module's first 1195 bytes must equal the encoded settings, except in
        // the row that corrupts one of them.
        if (runs > 0 && ending != int(Ending::Differed))
            QCOMPARE(module.memory().left(1195), EncodedImageBytes(SettingsToProgram()).left(1195));
        // The host is busy from the first step and given back at the end.
        QVERIFY(!host.busyCalls.isEmpty() || obstacle == QStringLiteral("port"));
        // Only a missing port may leave the host untouched; otherwise busy is set true first and
        // false last.
        if (!host.busyCalls.isEmpty()) {
            QCOMPARE(host.busyCalls.first(), true);
            QCOMPARE(host.busyCalls.last(), false);
        }
    }

    // "programuj" with numbers that are not international: the link's own
    // line, and neither a copy nor a run.
    void pagesWithNumbersNotInternational()
    {
        ModuleSimulator module;
        QVERIFY(module.start());
        RecordingLinkHost host;
        host.port = module.portPath();
        // A number without the international form goes into the third user phone slot, so the
        // number check refuses the pages.
        TextToCounted(QStringLiteral("600100200"), host.pages.UserPhone[2]);
        LinkExchange link(host, host.records.ModuleImage);
        ProgrammingSequence sequence(link, host);
        ProgrammingSequence::Plan plan;
        plan.backupFolder = m_dir.filePath(QStringLiteral("kopie"));
        plan.verify = true;
        plan.checkNumbers = true;
        // start refuses synchronously and returns false, adding only the numbers line.
        QVERIFY(!sequence.start(plan, [&] { return host.pages; }));
        QCOMPARE(host.added, QStringList{LinkMessages::NumbersNotInternational()});
        QVERIFY(!sequence.running());
        // The event loop runs for 100 ms so that any bytes sent would have time to reach the
        // module before its input counter is read.
        QTest::qWait(100);
        QCOMPARE(module.counters().bytesIn, 0);
        // The copies' folder is never created, which shows that the refusal comes before the copy
        // step.
        QVERIFY(!QFileInfo::exists(plan.backupFolder));
    }

    // The pages stored and sent, and the check compares what was sent.
    void pagesProgrammedAndChecked()
    {
        ModuleSimulator module;
        QVERIFY(module.start());
        RecordingLinkHost host;
        host.port = module.portPath();
        // The host's pages are the settings to program, and the lambda hands those same pages to
        // start.
        host.pages = SettingsToProgram();
        LinkExchange link(host, host.records.ModuleImage);
        ProgrammingSequence sequence(link, host);
        ProgrammingSequence::Plan plan;
        plan.verify = true;
        bool finished = false;
        ProgrammingOutcome outcome;
        connect(&sequence, &ProgrammingSequence::finished, this, [&](const ProgrammingOutcome& o) {
            outcome = o;
            finished = true;
        });
        // checkNumbers is on here as well; these pages pass the check, so the run goes ahead.
        plan.checkNumbers = true;
        QVERIFY(sequence.start(plan, [&] { return host.pages; }));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        QCOMPARE(outcome.ending, Ending::Verified);
        // What the exchange records as programmed must match the pages that were sent, byte for
        // byte.
        QVERIFY(SameBytes(link.programmedSettings(), SettingsToProgram()));
        QCOMPARE(module.memory().left(1195), EncodedImageBytes(SettingsToProgram()).left(1195));
    }
};

QTEST_MAIN(TestProgrammingSequence)
#include "tst_programming_sequence.moc"
