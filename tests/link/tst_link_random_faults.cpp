// A seeded random search over the faults of the module line: each draw puts
// together a simulated module (a fault kind at a random frame, replies in
// pieces with gaps, delays, split replies, the line paced, a lead byte, a
// short or flooded read-back, a faulty memory write) and runs one command of
// the line against it: programming (with or without the check after),
// "Odczyt ustawień." or a read into an image of its own; now and then a
// second command follows on the same module and port, once the module has
// gone quiet (a late reply to an exchange that has ended cannot be told from
// the next exchange's own). Whatever the module does, the line keeps its
// promises:
//  - the command ends, by success or by its time-out (beyond a generous
//    bound it counts as hung);
//  - success is claimed only when the module's memory holds what was sent,
//    or what was read is what the module holds;
//  - a read that failed leaves the image the line works on as it was;
//  - a failure says why (a line or a port's error, never a success's text);
//  - the line is at rest afterwards and takes the next command: a module that
//    answers is then programmed and checked on the same line;
//  - the port is let go once the line is: another program can open it.
// Rows are fixed seeds. VARNEL_LINK_SEED (the first seed) and
// VARNEL_LINK_DRAWS (how many) run other ones, for a longer search.
#include "AppError.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "ModuleLine.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "ModuleSimulator.h"
#include "SerialLink.h"
#include "SettingsToProgram.h"
#include "SimulatorDescription.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WaitFor.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

using Fault = SimulatorOptions::Fault;
using Ending = ProgrammingOutcome::Ending;

namespace {

// Short, so that the faults that end by the time-out cost little; long
// against the replies' delays and gaps drawn, so that a module that answers
// in time is not cut off on a loaded machine.
constexpr int ReplyTimeoutMs = 400;
// Beyond this a command counts as hung: the reply time-outs of a whole run
// and the write time-out of a frame to a module that stopped reading.
constexpr int HungAfterMs = 40000;
constexpr int DefaultDraws = 20;
// The longest pause drawn before a reply or inside one.
constexpr int LongestDelayMs = ReplyTimeoutMs * 7 / 5;

enum class Command {
    Program,       // a programming run, perhaps with the check after
    ReadSettings,  // "Odczyt ustawień."
    ReadModule,    // a read into an image of its own
};

struct Draw {
    quint32 seed = 0;
    Command command = Command::Program;
    bool verify = false;
    SimulatorOptions options;
    TConfigRecord settings{};
    QByteArray memory;  // what the module holds before the command
    // A second command on the same module, once the first has ended.
    std::optional<Command> next;
};

// The draw as its options would be written in a table row.
QString Describe(const Draw& d)
{
    const SimulatorOptions& o = d.options;
    const auto name = [&d](Command c) {
        return c == Command::Program        ? (d.verify ? QStringLiteral("program+check") : QStringLiteral("program"))
               : c == Command::ReadSettings ? QStringLiteral("read settings")
                                            : QStringLiteral("read module");
    };
    const QString command = name(d.command) + (d.next ? QStringLiteral(", then ") + name(*d.next) : QString());
    return QStringLiteral("seed %1, %2: %3").arg(d.seed).arg(command, DescribeSimulator(o));
}

// Picks an index by weight.
int Weighted(QRandomGenerator& r, std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int pick = int(r.bounded(total));
    int index = 0;
    for (int w : weights) {
        if (pick < w)
            return index;
        pick -= w;
        ++index;
    }
    return index - 1;
}

Draw MakeDraw(quint32 seed)
{
    QRandomGenerator r(seed);
    Draw d;
    d.seed = seed;
    d.command = Command(Weighted(r, {3, 1, 1}));
    d.verify = r.bounded(2) == 1;
    if (r.bounded(3) == 0)
        d.next = Command(r.bounded(3));

    SimulatorOptions& o = d.options;
    // The kind of fault goes round with the seed, so that a few seeds in a
    // row meet each. A module that stops reading makes a write wait for its
    // own time-out (seconds): that kind comes at every 12th seed only, with
    // a programming run, the one command that meets it.
    static const Fault Round[] = {Fault::None, Fault::SplitReplies, Fault::StopAfterFrame, Fault::None,
                                  Fault::Silent, Fault::HangUpAfterFrame, Fault::None, Fault::BareAck,
                                  Fault::SplitReplies, Fault::Garbage, Fault::None, Fault::StopAfterFrame};
    if (seed % 12 == 0) {
        o.fault = seed / 12 % 2 == 1 ? Fault::FloodThenDeaf : Fault::DeafAfterFrame;
        d.command = Command::Program;
    } else {
        o.fault = Round[seed % std::size(Round)];
    }
    o.faultFrame = int(r.bounded(ModuleSimulator::FramesPerRun + 1));
    o.paced = r.bounded(4) == 0;
    if (r.bounded(2) == 0) {
        // Gaps only between pieces that are not too small: a read-back in
        // pieces of a few bytes with gaps outlasts the time-out.
        o.chunkSize = 1 + int(r.bounded(r.bounded(2) == 0 ? 8 : 200));
        o.chunkGapMs = o.chunkSize < 8 ? 0 : int(r.bounded(2));
    }
    // Mostly well within the time-out; now and then about as long as it.
    // (A programming run waits for every one of its 28 replies: a long delay
    // is drawn where it ends the run at its first reply.)
    const auto delay = [&r] {
        if (r.bounded(8) != 0)
            return int(r.bounded(40));
        return ReplyTimeoutMs * 4 / 5 + int(r.bounded(LongestDelayMs - ReplyTimeoutMs * 4 / 5));
    };
    o.replyDelayMs = r.bounded(3) == 0 ? 0 : delay();
    o.splitGapMs = delay();
    o.finishWithFive = r.bounded(3) == 0;
    o.leadByte = r.bounded(4) == 0 ? quint8('*') : quint8(r.bounded(256));
    switch (Weighted(r, {6, 1, 1})) {
    case 0:
        break;
    case 1:  // a broken stream: fewer bytes than the image, then "*1"
        o.readBackLength = int(r.bounded(ModuleSimulator::ReadBackBytes));
        break;
    case 2:  // other bytes between the image and its "*1"
        o.readBackFlood = int(r.bounded(o.paced ? 1500 : 200000));
        break;
    }
    if (r.bounded(3) == 0) {
        o.corruptAddress = int(r.bounded(r.bounded(4) == 0 ? ModuleSimulator::MemorySize : Wire::ProgrammedBytes));
        o.corruptValue = r.bounded(2) == 0 ? -1 : int(r.bounded(256));
    }
    o.ignoreReadBack = r.bounded(8) == 0;

    // Settings that differ from draw to draw, with "*1" among the bytes sent.
    d.settings = SettingsToProgram();
    d.settings.ExitDelay = quint8(r.bounded(256));
    d.settings.ClipRingTime = quint8(r.bounded(256));
    const QString letters = QStringLiteral("*1OK ab");
    QString text;
    for (int i = int(r.bounded(30)); i > 0; --i)
        text += letters[int(r.bounded(letters.size()))];
    TextToCounted(text, d.settings.InputSmsText[int(r.bounded(8))][int(r.bounded(2))]);

    // What the module holds: random bytes with replies and stops among them.
    d.memory.resize(ModuleSimulator::MemorySize);
    for (char& c : d.memory)
        c = char(r.bounded(256));
    for (int i = int(r.bounded(12)); i > 0; --i) {
        const QByteArray piece = r.bounded(2) == 0 ? QByteArrayLiteral("*1") : QByteArrayLiteral("OK*1");
        d.memory.replace(int(r.bounded(ModuleSimulator::MemorySize - 4)), piece.size(), piece);
    }
    return d;
}

// Everything the line says, in order.
struct Heard {
    QStringList lines;
    QStringList errors;
    QList<ProgrammingOutcome> programmed;
    QList<TModuleImage> settingsRead;
    QList<TModuleImage> modulesRead;
    QList<ModuleReader::Outcome> readsFailed;
    int exchangesEnded = 0;  // programming runs and "Odczyt ustawień." that ended, well or not

    explicit Heard(ModuleLine& line)
    {
        QObject::connect(&line, &ModuleLine::infoLine, &m_context, [this](const QString& t) { lines << t; });
        QObject::connect(&line, &ModuleLine::linkError, &m_context, [this](const QString& t) { errors << t; });
        QObject::connect(&line, &ModuleLine::programmed, &m_context, [this](const ProgrammingOutcome& o) { programmed << o; });
        QObject::connect(&line, &ModuleLine::settingsRead, &m_context, [this](const TModuleImage& i) { settingsRead << i; });
        QObject::connect(&line, &ModuleLine::moduleRead, &m_context,
                         [this](ModuleLine::ReadPurpose, const TModuleImage& i) { modulesRead << i; });
        QObject::connect(&line, &ModuleLine::readFailed, &m_context,
                         [this](ModuleLine::ReadPurpose, ModuleReader::Outcome o) { readsFailed << o; });
        QObject::connect(&line.exchange(), &LinkExchange::exchangeEnded, &m_context, [this] { ++exchangesEnded; });
    }
    // The ends of the command: the outcomes of programming, the exchanges of
    // "Odczyt ustawień.", the reads into an image of their own.
    int ends(Command command) const
    {
        switch (command) {
        case Command::Program:
            return int(programmed.size());
        case Command::ReadSettings:
            return exchangesEnded;
        case Command::ReadModule:
            break;
        }
        return int(modulesRead.size() + readsFailed.size());
    }

private:
    QObject m_context;  // goes first, and with it every connection above
};

QByteArray Bytes(const TModuleImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// The image a read of this memory brings: its first 1700 bytes, the rest zero.
QByteArray ImageOfMemory(const QByteArray& memory)
{
    return memory.left(Wire::ReadBackImageBytes) + QByteArray(int(ModuleImageSize) - Wire::ReadBackImageBytes, '\0');
}

const QStringList SuccessLines{LinkMessages::ProgrammingDone(), ModuleMessages::VerifyPassed(),
                               LinkMessages::ReadBackDone()};

// The end of a command that failed is told: its last word is a line or an
// error box, and not a success's.
QString FailureUntold(const Heard& heard)
{
    if (!heard.errors.isEmpty() && !heard.errors.last().trimmed().isEmpty())
        return {};
    if (heard.lines.isEmpty())
        return QStringLiteral("a failure with no line and no error");
    const QString last = heard.lines.last();
    if (last.trimmed().isEmpty() || SuccessLines.contains(last))
        return QStringLiteral("a failure that ends with the line \"%1\"").arg(last);
    return {};
}

// Runs one command of the line against the module and checks what it
// promises; empty when every promise held, else what broke. `image` is what
// the line works on.
QString RunCommand(Command command, const Draw& d, ModuleLine& line, ModuleSimulator& module, TModuleImage& image)
{
    Heard heard(line);
    // What the caller holds before the command: a pattern no read brings.
    image.fill(0x5A);
    const TModuleImage held = image;
    const QByteArray memoryBefore = module.memory();

    switch (command) {
    case Command::Program: {
        ProgrammingSequence::Plan plan;
        plan.verify = d.verify;
        if (!line.program(plan, [&] { return d.settings; }))
            return QStringLiteral("programming did not start");
        break;
    }
    case Command::ReadSettings:
        line.readSettings();
        break;
    case Command::ReadModule:
        if (!line.readModule(ModuleLine::ReadPurpose::Compare) && heard.ends(command) == 0)
            return QStringLiteral("the read did not start and did not end");
        break;
    }
    const auto atRest = [&] { return heard.ends(command) > 0 && line.idle() && !line.busy(); };
    if (!WaitFor(atRest, HungAfterMs))
        return QStringLiteral("hung: no end within %1 ms (ends %2, state %3, busy %4)")
            .arg(HungAfterMs)
            .arg(heard.ends(command))
            .arg(int(line.state()))
            .arg(line.busy());
    if (heard.ends(command) != 1)
        return QStringLiteral("%1 ends of one command").arg(heard.ends(command));
    if (heard.settingsRead.size() > 1)
        return QStringLiteral("settings read twice");
    if (line.exchange().waitingForReply() || line.exchange().reader().isRunning())
        return QStringLiteral("a time-out still runs after the end");

    const QByteArray memory = module.memory();
    switch (command) {
    case Command::Program: {
        const ProgrammingOutcome& outcome = heard.programmed.first();
        const QByteArray sent = EncodedImageBytes(d.settings).left(Wire::ProgrammedBytes);
        if (outcome.ending == Ending::Verified) {
            // The check compares settings: a faulty byte no setting reads may remain.
            TModuleImage inModule{};
            std::memcpy(inModule.data(), memory.constData(), inModule.size());
            TModuleImage wanted{};
            std::memcpy(wanted.data(), EncodedImageBytes(d.settings).constData(), wanted.size());
            if (!SameBytes(DecodedModuleSettings(inModule), DecodedModuleSettings(wanted)))
                return QStringLiteral("checked as matching, but the module holds other settings");
        }
        if (outcome.ending == Ending::Programmed || outcome.ending == Ending::Verified) {
            QByteArray expected = sent;
            if (d.options.corruptAddress >= 0 && d.options.corruptAddress < expected.size())
                expected[d.options.corruptAddress] = memory[d.options.corruptAddress];
            if (memory.left(Wire::ProgrammedBytes) != expected)
                return QStringLiteral("programmed, but the module's memory is not what was sent");
            if (memory.mid(Wire::ProgrammedBytes) != memoryBefore.mid(Wire::ProgrammedBytes))
                return QStringLiteral("programmed, and memory beyond the settings changed");
            const QString last = heard.lines.value(heard.lines.size() - 1);
            if (last != (outcome.ending == Ending::Verified ? ModuleMessages::VerifyPassed() : LinkMessages::ProgrammingDone()))
                return QStringLiteral("a success that ends with the line \"%1\"").arg(last);
            if (outcome.failed())
                return QStringLiteral("a success with a failed result");
        } else {
            if (!outcome.failed() || !outcome.result.startsWith(SeriesWords::Failed()))
                return QStringLiteral("a failed run whose result reads \"%1\"").arg(outcome.result);
            if (outcome.ending == Ending::Differed && memory.left(Wire::ProgrammedBytes) == sent)
                return QStringLiteral("the check found a difference where the module holds what was sent");
            if (const QString untold = FailureUntold(heard); !untold.isEmpty())
                return untold;
        }
        break;
    }
    case Command::ReadSettings:
        if (!heard.settingsRead.isEmpty()) {
            if (Bytes(heard.settingsRead.first()) != ImageOfMemory(memory) || Bytes(image) != ImageOfMemory(memory))
                return QStringLiteral("read as complete, but the image is not the module's memory");
            if (heard.lines.value(heard.lines.size() - 1) != LinkMessages::ReadBackDone())
                return QStringLiteral("a read without its line");
        } else {
            if (!SameBytes(image, held))
                return QStringLiteral("a read that failed changed the image");
            if (const QString untold = FailureUntold(heard); !untold.isEmpty())
                return untold;
        }
        break;
    case Command::ReadModule:
        if (!SameBytes(image, held))
            return QStringLiteral("a read into an image of its own changed the line's image");
        if (!heard.modulesRead.isEmpty()) {
            if (Bytes(heard.modulesRead.first()) != ImageOfMemory(memory))
                return QStringLiteral("read as complete, but the image is not the module's memory");
        } else if (const QString untold = FailureUntold(heard); !untold.isEmpty()) {
            return untold;
        }
        break;
    }

    return {};
}

// Waits until the module has sent nothing for a while: what a command left
// on the line (a late reply) does not run into the next one.
void WaitUntilQuiet(const ModuleSimulator& module, int quietMs)
{
    for (qint64 sent = module.counters().bytesOut;;) {
        QTest::qWait(quietMs);
        const qint64 now = module.counters().bytesOut;
        if (now == sent)
            return;
        sent = now;
    }
}

// Runs the draw; empty when every promise held, else what broke.
QString RunDraw(const Draw& d)
{
    ModuleSimulator module(d.options);
    QString error;
    if (!module.start(&error))
        return QStringLiteral("simulator: ") + error;
    module.setMemory(d.memory);
    std::atomic<bool> hungUp{false};
    QObject::connect(
        &module, &ModuleSimulator::hungUp, &module, [&hungUp] { hungUp = true; }, Qt::DirectConnection);
    const QString port = module.portPath();

    TModuleImage image{};
    auto line = std::make_unique<ModuleLine>(image);
    line->setPortName(port);
    line->exchange().setReplyTimeout(ReplyTimeoutMs);
    line->exchange().reader().setReplyTimeout(ReplyTimeoutMs);
    if (QString broken = RunCommand(d.command, d, *line, module, image); !broken.isEmpty())
        return broken;
    // The next command on the same module and port, once the line is quiet.
    if (d.next) {
        WaitUntilQuiet(module, LongestDelayMs);
        if (QString broken = RunCommand(*d.next, d, *line, module, image); !broken.isEmpty())
            return QStringLiteral("the next command: ") + broken;
    }

    // The same line programs and checks a module that answers.
    ModuleSimulator good;
    if (!good.start(&error))
        return QStringLiteral("simulator: ") + error;
    line->setPortName(good.portPath());
    line->exchange().setReplyTimeout(LinkExchange::ReplyTimeoutMs);
    line->exchange().reader().setReplyTimeout(ModuleReader::ReplyTimeoutMs);
    Heard heard(*line);
    TConfigRecord next = SettingsToProgram();
    next.ExitDelay = 99;
    ProgrammingSequence::Plan plan;
    plan.verify = true;
    if (!line->program(plan, [&] { return next; }))
        return QStringLiteral("the next command was not taken");
    if (!WaitFor([&] { return !heard.programmed.isEmpty() && line->idle(); }, HungAfterMs))
        return QStringLiteral("hung: the next command did not end");
    if (heard.programmed.first().ending != Ending::Verified)
        return QStringLiteral("the next command, on a module that answers, ended: %1 (lines: %2)")
            .arg(heard.programmed.first().result, heard.lines.join(QStringLiteral(" | ")));
    line.reset();

    // The port is let go with the line.
    if (hungUp)
        return {};
    SerialLink other;
    other.setPortName(port);
    try {
        other.open();
    } catch (const AppError& e) {
        return QStringLiteral("the port stays held after the line is gone: ") + e.message();
    }
    return {};
}

quint32 EnvNumber(const char* name, quint32 otherwise)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : otherwise;
}

}  // namespace

class TestLinkRandomFaults : public QObject {
    Q_OBJECT
private slots:
    void promisesHold_data()
    {
        QTest::addColumn<quint32>("seed");
        const quint32 first = EnvNumber("VARNEL_LINK_SEED", 1);
        const quint32 draws = EnvNumber("VARNEL_LINK_DRAWS", DefaultDraws);
        for (quint32 seed = first; seed < first + draws; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    void promisesHold()
    {
        QFETCH(quint32, seed);
        const Draw draw = MakeDraw(seed);
        const QString broken = RunDraw(draw);
        QVERIFY2(broken.isEmpty(), qPrintable(broken + QStringLiteral("\n   drawn: ") + Describe(draw)));
    }
};

QTEST_MAIN(TestLinkRandomFaults)
#include "tst_link_random_faults.moc"
