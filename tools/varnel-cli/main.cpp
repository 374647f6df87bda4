// varnel-cli: shows, compares, exports and imports settings files, and reads,
// compares and programs the module on a serial port, without the window. Qt
// Core only (the module's commands bring Qt Serial Port in their plug-in); no
// display is needed. The commands are the library varnel_cli_commands; this is
// the process around them.
#include "VarnelCli.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The same bytes as on Linux: UTF-8 with bare line ends, and files on the
    // standard streams unchanged (a console is written wide characters).
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
    QCoreApplication app(argc, argv);
    return RunVarnelCli(QCoreApplication::arguments().mid(1));
}
