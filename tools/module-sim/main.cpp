// varnel-module-sim: a GSM module on a pseudo-terminal, for trying the
// configurator without hardware. Prints the terminal's path and keeps running
// until interrupted.
#include "ModuleSimulator.h"

#include "AppError.h"
#include "ConfigRecord.h"
#include "ImageCodec.h"
#include "SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Self-pipe for SIGINT and SIGTERM: the handler writes one byte to the write end, and a notifier
// on the read end quits the event loop. Both ends stay -1 unless pipe() succeeds, and in that case
// no handler is installed.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // The byte's value is never read; only its arrival wakes the notifier. write() is
    // async-signal-safe, whereas calling into Qt from the handler would not be.
    const char byte = 1;
    // The result is deliberately dropped: a signal handler has nowhere to report a failed write.
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// Applies whichever of the eight fault options is set and, for those that take a frame, checks
// that frame. It returns false when error holds any message, including one set by the caller
// before.
bool parseFault(const QCommandLineParser& args, SimulatorOptions& options, QString& error)
{
    using Fault = SimulatorOptions::Fault;
    // Counts the fault options given; more than one is refused below.
    int chosen = 0;
    // firstFrame: the lowest frame number the option takes (-1: takes none).
    auto pick = [&](const char* name, Fault fault, int firstFrame) {
        if (!args.isSet(QLatin1String(name)))
            return;
        ++chosen;
        options.fault = fault;
        // A negative firstFrame marks an option without a value. Otherwise the value must lie from
        // firstFrame to FramesPerRun: "--stop-after 0" passes, while "--hang-up-after 0" fails
        // because that option's range starts at 1.
        if (firstFrame >= 0) {
            bool ok = false;
            options.faultFrame = args.value(QLatin1String(name)).toInt(&ok);
            // A non-number such as "x" leaves ok false, so it is refused like an out-of-range
            // frame.
            if (!ok || options.faultFrame < firstFrame || options.faultFrame > ModuleSimulator::FramesPerRun)
                error = QStringLiteral("--%1 needs a frame number from %2 to %3")
                            .arg(QLatin1String(name))
                            .arg(firstFrame)
                            .arg(ModuleSimulator::FramesPerRun);
        }
    };
    pick("silent", Fault::Silent, -1);
    pick("stop-after", Fault::StopAfterFrame, 0);
    pick("bare-ack", Fault::BareAck, -1);
    pick("garbage", Fault::Garbage, -1);
    pick("split-replies", Fault::SplitReplies, -1);
    pick("hang-up-after", Fault::HangUpAfterFrame, 1);
    pick("flood-then-deaf", Fault::FloodThenDeaf, 0);
    pick("deaf-after", Fault::DeafAfterFrame, 0);
    // Set after all the range checks, so this message replaces any range message when several
    // options are given.
    if (chosen > 1)
        error = QStringLiteral("choose one way to misbehave");
    return error.isEmpty();
}

// "n" or "n=v": the address of the byte stored wrongly and, when given, its value.
void parseCorruptByte(const QString& text, SimulatorOptions& options, QString& error)
{
    // "12=0x7F" splits into two parts, while "12=3=4" gives three parts and is refused by the size
    // check below.
    const QStringList parts = text.split(QLatin1Char('='));
    bool addressOk = false;
    // With no "=", valueOk starts true and corruptValue keeps the value it already had.
    bool valueOk = parts.size() == 1;
    // The address is read in base 10, so "0x10" as an address fails.
    options.corruptAddress = parts.value(0).toInt(&addressOk);
    if (parts.size() == 2)
        options.corruptValue = parts[1].toInt(&valueOk, 0);
    // The address must lie from 0 to 1194, and a given value from 0 to 255; a value of -1 counts
    // as negative only when it was actually written.
    if (!addressOk || !valueOk || parts.size() > 2 || options.corruptAddress < 0 || options.corruptAddress > 1194
        || options.corruptValue > 255 || (parts.size() == 2 && options.corruptValue < 0))
        error = QStringLiteral("--corrupt-byte needs an address from 0 to 1194, optionally =value (0-255)");
}

// Reads a non-negative integer option. On a bad value it sets error and still returns what toInt
// gave, 0 for a non-number; main stops before using it. Options declared with a default of "0"
// read as 0 when absent.
int intValue(const QCommandLineParser& args, const char* name, QString& error)
{
    bool ok = false;
    const int value = args.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0)
        error = QStringLiteral("--%1 needs a number of 0 or more").arg(QLatin1String(name));
    return value;
}

// A memory file is the module's memory byte for byte: exactly 2048 bytes. Any
// other file (a settings file given by mistake) is refused and left alone.
bool checkMemoryFile(const QString& path, QString& error)
{
    // Checks only existing paths. A missing file is accepted, and a directory or a file of the
    // wrong size is refused without being touched.
    const QFileInfo info(path);
    if (!info.exists())
        return true;  // made at the first save
    if (!info.isFile())
        error = QStringLiteral("%1: not a regular file; a memory file holds exactly %2 bytes")
                    .arg(path)
                    .arg(ModuleSimulator::MemorySize);
    else if (info.size() != ModuleSimulator::MemorySize)
        error = QStringLiteral("%1: %2 bytes, not a memory file of exactly %3 bytes; left as it is")
                    .arg(path)
                    .arg(info.size())
                    .arg(ModuleSimulator::MemorySize);
    return error.isEmpty();
}

}  // namespace

// Order of work: all options are checked first, gathering one error and exiting with 2. Then the
// start memory is built (factory image, or a settings file, then a memory file on top). Then the
// port is started and announced, and the event loop runs until a signal or a hang-up. Last, the
// memory is saved and the link removed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-module-sim"));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Simulates the GSM module on a pseudo-terminal. Prints the terminal's path;\n"
        "choose that path as the port in Varnel. Runs until interrupted (Ctrl+C).\n"
        "The module takes \"*2*1\" and 27 data frames into its 2048-byte memory and\n"
        "answers \"*3*1\" with a lead byte, memory bytes 0-1699 and \"*1\"."));
    args.addHelpOption();
    args.addOptions({
        {QStringLiteral("port-file"), QStringLiteral("Also write the terminal's path into <file>."), QStringLiteral("file")},
        {QStringLiteral("link"), QStringLiteral("Make <path> a symbolic link to the terminal (replaced if it exists)."), QStringLiteral("path")},
        {QStringLiteral("memory"), QStringLiteral("Load the memory from <file> when it exists (exactly 2048 bytes; any other file is refused); save it there after every programming run and at exit."), QStringLiteral("file")},
        {QStringLiteral("paced"), QStringLiteral("Let bytes take their time on the line at 115200 baud, both ways.")},
        {QStringLiteral("chunk"), QStringLiteral("Write replies in pieces of <n> bytes (0: whole)."), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("chunk-gap"), QStringLiteral("Pause <ms> between two pieces."), QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("delay"), QStringLiteral("Answer <ms> after each request."), QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("finish-with-five"), QStringLiteral("After the last frame answer \"X*1\"; answer \"*5*1\" with \"OK*1\".")},
        {QStringLiteral("blank"), QStringLiteral("Start with a memory of zero bytes instead of the module's factory settings.")},
        {QStringLiteral("lead-byte"), QStringLiteral("The byte sent before the memory in a read-back (0-255)."), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("read-back-length"), QStringLiteral("Misbehave when below 1700: send only <n> memory bytes in a read-back (0-1700)."), QStringLiteral("n"), QStringLiteral("1700")},
        {QStringLiteral("read-back-flood"), QStringLiteral("Misbehave: send <n> other bytes between the memory and \"*1\" in a read-back."), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("silent"), QStringLiteral("Misbehave: answer nothing.")},
        {QStringLiteral("stop-after"), QStringLiteral("Misbehave: answer nothing from data frame <n> on (0: not even \"*2*1\")."), QStringLiteral("n")},
        {QStringLiteral("bare-ack"), QStringLiteral("Misbehave: acknowledge data frames with \"*1\" alone.")},
        {QStringLiteral("garbage"), QStringLiteral("Misbehave: answer everything with bytes that hold no \"*1\".")},
        {QStringLiteral("split-replies"), QStringLiteral("Misbehave: write every \"OK*1\" as \"OK\" and, 20 ms later, \"*1\".")},
        {QStringLiteral("hang-up-after"), QStringLiteral("Misbehave: close the line after data frame <n> (1-27) and exit."), QStringLiteral("n")},
        {QStringLiteral("flood-then-deaf"), QStringLiteral("Misbehave: answer data frame <n> (0: \"*2*1\") with its reply and 300 acknowledgements in one write, then take no more bytes."), QStringLiteral("n")},
        {QStringLiteral("deaf-after"), QStringLiteral("Misbehave: answer data frame <n> (0: \"*2*1\"), then take no more bytes, so that the program's next write waits."), QStringLiteral("n")},
        {QStringLiteral("settings"), QStringLiteral("Start with the settings of the settings file <file.orv>, encoded as programming sends them."), QStringLiteral("file.orv")},
        {QStringLiteral("corrupt-byte"), QStringLiteral("Misbehave as a faulty memory: store memory byte <n> (0-1194) of every programming run as <v>, or with its lowest bit flipped when no value is given."), QStringLiteral("n[=v]")},
        {QStringLiteral("ignore-read-back"), QStringLiteral("Misbehave: take programming runs but answer no \"*3*1\".")},
        {QStringLiteral("verbose"), QStringLiteral("Print what the module does.")},
    });
    // process() prints help or an unknown-option error and exits by itself, so the code below sees
    // only known options.
    args.process(app);

    SimulatorOptions options;
    // Each later check overwrites error, so only the last message found is printed, but any one of
    // them stops the program.
    QString error;
    options.paced = args.isSet(QStringLiteral("paced"));
    options.chunkSize = intValue(args, "chunk", error);
    options.chunkGapMs = intValue(args, "chunk-gap", error);
    options.replyDelayMs = intValue(args, "delay", error);
    options.finishWithFive = args.isSet(QStringLiteral("finish-with-five"));
    // Read as an int and checked before narrowing: 300 would wrap to 44 in the cast, but the error
    // set on the next line ends main before the module is built.
    const int lead = intValue(args, "lead-byte", error);
    if (lead > 255)
        error = QStringLiteral("--lead-byte is 0 to 255");
    options.leadByte = quint8(lead);
    options.readBackLength = intValue(args, "read-back-length", error);
    // The default of 1700 matches ReadBackBytes; a larger value is refused, not clipped.
    if (options.readBackLength > ModuleSimulator::ReadBackBytes)
        error = QStringLiteral("--read-back-length is 0 to %1").arg(ModuleSimulator::ReadBackBytes);
    options.readBackFlood = intValue(args, "read-back-flood", error);
    options.ignoreReadBack = args.isSet(QStringLiteral("ignore-read-back"));
    // The simulator takes no positional arguments at all.
    if (!args.positionalArguments().isEmpty())
        error = QStringLiteral("unexpected argument: %1").arg(args.positionalArguments().constFirst());
    parseFault(args, options, error);
    if (args.isSet(QStringLiteral("corrupt-byte")))
        parseCorruptByte(args.value(QStringLiteral("corrupt-byte")), options, error);
    const QString settingsFile = args.value(QStringLiteral("settings"));
    // --settings replaces the whole start memory, so combining it with --blank or --memory is
    // refused rather than letting one silently win.
    if (!settingsFile.isEmpty() && (args.isSet(QStringLiteral("blank")) || args.isSet(QStringLiteral("memory"))))
        error = QStringLiteral("--settings cannot go with --blank or --memory");
    // Exit status 2 is used for argument mistakes; later runtime failures exit with 1.
    if (!error.isEmpty()) {
        std::fprintf(stderr, "varnel-module-sim: %s\n", qPrintable(error));
        return 2;
    }

    ModuleSimulator module(options);
    // Without --blank, the memory starts as the configurator's default record encoded into a
    // module image, the same encoding a programming run would send.
    if (!args.isSet(QStringLiteral("blank"))) {
        // A new module holds the settings a fresh configurator starts with.
        TConfigRecord factory{};
        SetConfigDefaults(factory);
        TModuleImage image;
        EncodeImage(factory, image);
        module.setMemory(QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    }
    // The settings file's record is encoded the same way and overwrites the factory image; the
    // user directory it loads is not used.
    if (!settingsFile.isEmpty()) {
        TConfigRecord config{};
        TUserDirectory users{};
        // A file that cannot be loaded ends the program with status 1 and the loader's message.
        try {
            LoadSettingsFile(settingsFile, config, users);
        } catch (const AppError& failure) {
            std::fprintf(stderr, "varnel-module-sim: %s: %s\n", qPrintable(settingsFile), qPrintable(failure.message()));
            return 1;
        }
        TModuleImage image;
        EncodeImage(config, image);
        module.setMemory(QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    }
    const QString memoryFile = args.value(QStringLiteral("memory"));
    if (!memoryFile.isEmpty()) {
        // The size check runs before any load, so a mistaken settings file is refused instead of
        // being read or later overwritten.
        if (!checkMemoryFile(memoryFile, error)) {
            std::fprintf(stderr, "varnel-module-sim: %s\n", qPrintable(error));
            return 1;
        }
        // A missing memory file is not loaded; setMemoryFile still records the path, so the first
        // save creates it.
        if (QFile::exists(memoryFile) && !module.loadMemory(memoryFile, &error)) {
            std::fprintf(stderr, "varnel-module-sim: %s: %s\n", qPrintable(memoryFile), qPrintable(error));
            return 1;
        }
        module.setMemoryFile(memoryFile);
    }
    // portPath is read only after start has succeeded.
    if (!module.start(&error)) {
        std::fprintf(stderr, "varnel-module-sim: %s\n", qPrintable(error));
        return 1;
    }

    // Ready for Ctrl+C before the path is printed: whoever reads the path may
    // interrupt at once, and the memory must still be saved.
    if (::pipe(signalPipe) == 0) {
        // If pipe() failed these handlers are not installed, and Ctrl+C ends the process by the
        // default action, without the final save.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // Parented to app, so it is deleted with it; the read end is not drained, since one quit
        // is enough.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    }
    const QString path = module.portPath();
    // stdout is fully buffered when it is a pipe, so the flush lets a reader of the pipe see the
    // path immediately.
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    const QString portFile = args.value(QStringLiteral("port-file"));
    if (!portFile.isEmpty()) {
        QFile file(portFile);
        // The port file is truncated and rewritten; a failure to open or write ends the program
        // with status 1.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(path.toLocal8Bit() + '\n') < 0) {
            std::fprintf(stderr, "varnel-module-sim: %s: %s\n", qPrintable(portFile), qPrintable(file.errorString()));
            return 1;
        }
    }
    const QString link = args.value(QStringLiteral("link"));
    if (!link.isEmpty()) {
        // QFile::link does not overwrite an existing name, so any old file or link at that path is
        // removed first.
        QFile::remove(link);
        if (!QFile::link(path, link)) {
            std::fprintf(stderr, "varnel-module-sim: cannot link %s\n", qPrintable(link));
            return 1;
        }
    }

    // Queued, so each line is printed from the event loop rather than inside the call that emitted
    // it.
    if (args.isSet(QStringLiteral("verbose"))) {
        QObject::connect(
            &module, &ModuleSimulator::logLine, &app, [](const QString& line) {
                std::printf("%s\n", qPrintable(line));
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
    }
    // A hang-up ends exec() with 0, and the stop, save and link removal below still run.
    QObject::connect(
        &module, &ModuleSimulator::hungUp, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QObject::connect(
        &module, &ModuleSimulator::memorySaveFailed, &app, [](const QString& reason) {
            std::fprintf(stderr, "varnel-module-sim: cannot save the memory: %s\n", qPrintable(reason));
        },
        Qt::QueuedConnection);

    // Returns when quit() is called from a signal or exit(0) is called on a hang-up.
    int code = app.exec();
    // The module is stopped before the final save.
    module.stop();
    // A failed final save turns the exit status into 1 even after a clean run.
    if (!memoryFile.isEmpty() && !module.saveMemory(memoryFile, &error)) {
        std::fprintf(stderr, "varnel-module-sim: cannot save the memory to %s: %s\n",
                     qPrintable(memoryFile), qPrintable(error));
        code = 1;
    }
    // The link is removed at exit; the port file is left in place.
    if (!link.isEmpty())
        QFile::remove(link);
    return code;
}
