#pragma once

#include <QString>

// The advice for a serial error text on Windows, by the Win32 error number the
// text carries: a port that does not exist (2, 3, 55, 1167), a port held by
// another program (5, 32, 170) or a driver that refuses the port's settings
// or fails (1, 22, 31, 87). Empty for any other number. Windows has no
// permission groups for serial ports and no list of the programs that hold
// one, so the advice points to the Device Manager and to the other program.
QString WindowsSerialErrorAdvice(const QString& errorText, const QString& port);
