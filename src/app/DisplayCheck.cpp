#include "DisplayCheck.h"

#include <cstdio>

namespace {

// The platforms that show their windows on an X or Wayland display; every
// other one (offscreen, vnc, linuxfb, eglfs, ...) draws without one.
bool IsDisplayPlatform(const QString& platform)
{
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The platform asked for, as Qt reads it: "-platform NAME" (or "--platform")
// on the command line first, then QT_QPA_PLATFORM.
QString RequestedPlatforms(const QStringList& arguments, const QProcessEnvironment& environment)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    }
    return environment.value(QStringLiteral("QT_QPA_PLATFORM"));
}

}  // namespace

bool DisplayReachable(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const bool displayNamed = !environment.value(QStringLiteral("DISPLAY")).isEmpty()
                              || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (displayNamed)
        return true;

    // A list such as "wayland;xcb" is tried in order; "offscreen:fontengine=..."
    // carries options after the name.
    const QStringList platforms = RequestedPlatforms(arguments, environment).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : platforms) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!IsDisplayPlatform(name))
            return true;
    }
    return false;
}

bool DisplayReachable(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // A Windows program always has the desktop of its session.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return DisplayReachable(arguments, QProcessEnvironment::systemEnvironment());
#endif
}

QString NoDisplayMessage()
{
    return QStringLiteral(
        "Varnel: nie znaleziono ekranu, więc okno programu nie może się pokazać.\n"
        "Uruchom program w sesji graficznej pulpitu, a na komputerze bez ekranu na ekranie wirtualnym:\n"
        "    xvfb-run varnel\n");
}

void ReportNoDisplay()
{
    std::fputs(NoDisplayMessage().toLocal8Bit().constData(), stderr);
}
