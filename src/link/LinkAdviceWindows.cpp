/*
 * Picks advice for the user from the error number SerialErrorNumber takes from a serial error
 * text, with the port's name filled in. Numbers outside every group give an empty string, so the
 * caller can tell that there is no advice for that error.
 */
#include "LinkAdviceWindows.h"

#include "LinkAdvice.h"

QString WindowsSerialErrorAdvice(const QString& errorText, const QString& port)
{
    // The cases of each group fall through to one shared message, and arg() puts the port into it:
    // with "COM7", the first group's text names COM7.
    switch (SerialErrorNumber(errorText)) {
    case 2:     // ERROR_FILE_NOT_FOUND
    case 3:     // ERROR_PATH_NOT_FOUND
    case 55:    // ERROR_DEV_NOT_EXIST
    case 1167:  // ERROR_DEVICE_NOT_CONNECTED
        return QStringLiteral("Nie ma portu %1. Sprawdź, czy adapter jest podłączony, a w Menedżerze urządzeń "
                              "(„Porty (COM i LPT)”), jaki numer portu COM dostał; lista portów pokazuje porty "
                              "dostępne teraz.")
            .arg(port);
    case 5:    // ERROR_ACCESS_DENIED
    case 32:   // ERROR_SHARING_VIOLATION
    case 170:  // ERROR_BUSY
        return QStringLiteral("Port %1 jest zajęty przez inny program (na przykład terminal albo drugie okno "
                              "programu Varnel). Zamknij ten program i spróbuj ponownie.")
            .arg(port);
    case 1:   // ERROR_INVALID_FUNCTION
    case 22:  // ERROR_BAD_COMMAND
    case 31:  // ERROR_GEN_FAILURE
    case 87:  // ERROR_INVALID_PARAMETER
        return QStringLiteral("Sterownik adaptera portu %1 nie przyjął ustawień portu albo nie działa. Odłącz "
                              "adapter i podłącz go ponownie; jeśli to nie pomoże, zainstaluj ponownie jego "
                              "sterownik (Menedżer urządzeń).")
            .arg(port);
    default:
        return {};
    }
}
