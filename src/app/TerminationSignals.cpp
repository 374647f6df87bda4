/*
 * Turns termination signals into an ordinary end of the event loops through a pipe: the handler
 * writes the signal number as one byte, and a socket notifier on the read end exits the
 * application with 128 plus that number.
 */
#include "TerminationSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

int SignalPipe[2] = {-1, -1};

extern "C" void NoteSignal(int number)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

void EndEventLoops()
{
    unsigned char byte = 0;
    if (::read(SignalPipe[0], &byte, 1) != 1)
        return;
    // Default handling comes back first, so a second signal ends the process at once.
    SetHandler(SIG_DFL);
    // Every running event loop ends, a modal dialog's too, and none starts again.
    QCoreApplication::exit(128 + byte);
}

}  // namespace

void EndOnTerminationSignals()
{
    if (SignalPipe[0] >= 0)
        return;
    // Non-blocking ends keep a full pipe from stalling the handler; on failure no handler is set.
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndEventLoops(); });
    SetHandler(NoteSignal);
}

#else

// Elsewhere the system ends the program as it does any other.
void EndOnTerminationSignals() {}

#endif
