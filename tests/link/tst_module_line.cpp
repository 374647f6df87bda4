// The line to the module as the window, a series and the command line use it:
// one state through every exchange, busy given back at the end, reads for a
// purpose, and the one check before programming. Against the module simulator
// on a pseudo-terminal.
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "ModuleLine.h"
#include "ModuleMessages.h"
#include "ModuleSimulator.h"
#include "ProgrammingCheck.h"
#include "SettingsToProgram.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QSignalSpy>
#include <QTest>

using State = ModuleLine::State;
using Purpose = ModuleLine::ReadPurpose;
Q_DECLARE_METATYPE(SimulatorOptions)

namespace {

// Everything the line says, in order.
struct Listener {
    QList<State> states;
    QList<bool> busy;
    QStringList lines;
    QStringList errors;
    int progress = 0;

    explicit Listener(ModuleLine& line)
    {
        QObject::connect(&line, &ModuleLine::stateChanged, [this](State s) { states << s; });
        QObject::connect(&line, &ModuleLine::busyChanged, [this](bool b) { busy << b; });
        QObject::connect(&line, &ModuleLine::infoLine, [this](const QString& t) { lines << t; });
        QObject::connect(&line, &ModuleLine::progressLine, [this](const QString&) { ++progress; });
        QObject::connect(&line, &ModuleLine::linkError, [this](const QString& t) { errors << t; });
    }
};

}  // namespace

class TestModuleLine : public QObject {
    Q_OBJECT

private slots:
    // Programming with the check after: programming, checking, idle; busy
    // from the first step to the last; one outcome.
    void programmedAndChecked()
    {
        ModuleSimulator module;
        QVERIFY(module.start());
        TModuleImage image{};
        ModuleLine line(image);
        line.setPortName(module.portPath());
        Listener heard(line);
        QSignalSpy programmed(&line, &ModuleLine::programmed);
        QSignalSpy answered(&line, &ModuleLine::moduleAnswered);

        ProgrammingSequence::Plan plan;
        plan.verify = true;
        QVERIFY(line.program(plan, [] { return SettingsToProgram(); }));
        QCOMPARE(line.state(), State::Programming);
        QVERIFY(line.busy());
        // The line takes no second command meanwhile.
        QVERIFY(!line.program(plan, [] { return SettingsToProgram(); }));
        QVERIFY(!line.readModule(Purpose::Compare));
        QTRY_COMPARE_WITH_TIMEOUT(programmed.size(), 1, 20000);
        QCOMPARE(programmed.first().first().value<ProgrammingOutcome>().ending, ProgrammingOutcome::Ending::Verified);
        QVERIFY(line.idle());
        QVERIFY(!line.busy());
        QCOMPARE(heard.states, (QList<State>{State::Programming, State::Checking, State::Idle}));
        QCOMPARE(heard.busy.first(), true);
        QCOMPARE(heard.busy.last(), false);
        QVERIFY(heard.progress > 0);
        QCOMPARE(heard.lines.last(), ModuleMessages::VerifyPassed());
        QVERIFY(heard.errors.isEmpty());
        QCOMPARE(module.counters().programmingRuns, 1);
        QCOMPARE(module.memory().left(1195), EncodedImageBytes(SettingsToProgram()).left(1195));
        QCOMPARE(answered.size(), 2);  // the run, then the check's read
    }

    // A read for a purpose ends with the image, or with why there is none.
    void readForPurpose_data()
    {
        QTest::addColumn<bool>("noPort");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("outcome");  // -1: read
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("errors");
        QTest::newRow("read") << false << false << -1 << QStringList{} << 0;
        QTest::newRow("no reply") << false << true << int(ModuleReader::Outcome::NoReply)
                                  << QStringList{LinkMessages::NoReply()} << 0;
        QTest::newRow("no such port") << true << false << int(ModuleReader::Outcome::PortFailed) << QStringList{} << 1;
    }
    void readForPurpose()
    {
        QFETCH(bool, noPort);
        QFETCH(bool, silent);
        QFETCH(int, outcome);
        QFETCH(QStringList, lines);
        QFETCH(int, errors);

        SimulatorOptions options;
        if (silent)
            options.fault = SimulatorOptions::Fault::Silent;
        ModuleSimulator module(options);
        QVERIFY(module.start());
        module.setMemory(EncodedImageBytes(SettingsToProgram()));
        TModuleImage image{};
        ModuleLine line(image);
        line.exchange().reader().setReplyTimeout(800);
        line.setPortName(noPort ? QStringLiteral("/dev/varnel-no-such-port") : module.portPath());
        Listener heard(line);
        QSignalSpy read(&line, &ModuleLine::moduleRead);
        QSignalSpy failed(&line, &ModuleLine::readFailed);
        QSignalSpy answered(&line, &ModuleLine::moduleAnswered);

        const bool started = line.readModule(Purpose::Copy);
        QCOMPARE(started, !noPort);
        QTRY_COMPARE_WITH_TIMEOUT(read.size() + failed.size(), 1, 10000);
        QVERIFY(line.idle());
        QVERIFY(!line.busy());
        QCOMPARE(heard.lines, lines);
        QCOMPARE(heard.errors.size(), errors);
        // Only a module that answered is remembered by the port list.
        QCOMPARE(answered.size(), outcome < 0 ? 1 : 0);
        if (outcome < 0) {
            QCOMPARE(answered.first().first().toString(), module.portPath());
            QCOMPARE(read.first().at(0).value<Purpose>(), Purpose::Copy);
            const TModuleImage got = read.first().at(1).value<TModuleImage>();
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.data()), 1195),
                     EncodedImageBytes(SettingsToProgram()).left(1195));
            QCOMPARE(heard.states, (QList<State>{State::Reading, State::Idle}));
        } else {
            QCOMPARE(failed.first().at(1).value<ModuleReader::Outcome>(), ModuleReader::Outcome(outcome));
        }
        // The line is free for the next command.
        QVERIFY(line.readModule(Purpose::Compare) || noPort);
    }

    // "Odczyt ustawień." hands over the module's settings; the line is
    // reading meanwhile, but the link buttons stay as they are.
    void settingsRead()
    {
        ModuleSimulator module;
        QVERIFY(module.start());
        module.setMemory(EncodedImageBytes(SettingsToProgram()));
        TModuleImage image{};
        ModuleLine line(image);
        line.setPortName(module.portPath());
        Listener heard(line);
        QSignalSpy read(&line, &ModuleLine::settingsRead);
        line.readSettings();
        QCOMPARE(line.state(), State::Reading);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 10000);
        QTRY_VERIFY(line.idle());
        QVERIFY(heard.busy.isEmpty());
        TConfigRecord config{};
        DecodeImage(read.first().first().value<TModuleImage>(), config);
        QCOMPARE(config.ExitDelay, SettingsToProgram().ExitDelay);
    }

    // The one check before programming.
    void checkBeforeProgramming_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("international") << "+48601000310" << int(ProgrammingCheck::Problem::None) << QString();
        QTest::newRow("not international")
            << "601000310" << int(ProgrammingCheck::Problem::NumbersNotInternational)
            << QString(LinkMessages::NumbersNotInternational() + u'.');
        // Its end lands on the next user's number.
        QTest::newRow("too long") << "+48601000310123" << int(ProgrammingCheck::Problem::NotStoredWhole)
                                  << QStringLiteral("Użytkownik 1, tel.");
    }
    void checkBeforeProgramming()
    {
        QFETCH(QString, number);
        QFETCH(int, problem);
        QFETCH(QString, message);
        TConfigRecord config = SettingsToProgram();
        TextToCounted(number, config.UserPhone[0]);
        TextToCounted(QStringLiteral("+48601000311"), config.UserPhone[1]);
        const ProgrammingCheck check = CheckBeforeProgramming(config, TUserDirectory{});
        QCOMPARE(int(check.problem), problem);
        QCOMPARE(check.passed(), problem == 0);
        QVERIFY2(check.message().startsWith(message) || check.message().contains(message), qPrintable(check.message()));
        QCOMPARE(check.message().isEmpty(), message.isEmpty());
    }
};

QTEST_MAIN(TestModuleLine)
#include "tst_module_line.moc"
