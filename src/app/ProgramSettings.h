#pragma once

#include <QSettings>

// The program's lasting settings (the check marks of "Moduł", the last port),
// under the organisation and application name "Varnel" whoever asks.
inline QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("Varnel"), QStringLiteral("Varnel"));
}
