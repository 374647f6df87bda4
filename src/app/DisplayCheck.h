#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The window needs a display. Without one Qt gives up with a message about its
// platform plugins that tells a user nothing; these say it plainly instead,
// before the application object is made.

// Whether the program can hope to show its window: an X or Wayland display is
// named in the environment, or a display-less platform (offscreen, vnc, ...) is
// asked for by "-platform" among the arguments or by QT_QPA_PLATFORM. A
// platform this check does not know is left to Qt.
bool DisplayReachable(const QStringList& arguments, const QProcessEnvironment& environment);

// The same for this process.
bool DisplayReachable(int argc, char* argv[]);

// What the user reads when there is no display.
QString NoDisplayMessage();

// Prints that message on the standard error stream.
void ReportNoDisplay();
