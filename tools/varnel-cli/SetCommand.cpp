// varnel-cli set: changes settings of a file by their keys, as the JSON import
// writes them.
#include "AppError.h"
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingAssignment.h"

#include <limits>

namespace {

// Takes the file and then KEY=VALUE words as positional arguments. All assignments are applied to
// a copy in memory, and the file is written only after every one has passed, so one bad key or
// value leaves the file as it was.
int RunSet(const QStringList& arguments)
{
    // At least one positional is required and there is no upper limit; -o takes a value.
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("set"), arguments, {{{QStringLiteral("-o"), QStringLiteral("--output")}, true}}, 1,
        std::numeric_limits<int>::max());
    // "set a.orv" alone gives one positional and is refused, because there is nothing to change.
    if (args.files.size() < 2)
        throw CliError(QStringLiteral("set: brak ustawień do zmiany (KLUCZ=WARTOŚĆ)\nPomoc: varnel-cli set --help"));
    const QString path = args.files.first();
    const SettingsPair file = ReadSettings(path);
    // file stays untouched and is passed beside pair to AssignSetting, while pair collects the
    // changes.
    SettingsPair pair = file;
    QStringList keys;
    try {
        for (const QString& assignment : args.files.mid(1)) {
            const auto [key, value] = SplitAssignment(assignment);
            // In "a=1 a=2" the second word is refused, even when the values agree.
            if (keys.contains(key))
                throw AppError(QStringLiteral("Klucz \"%1\" podany dwa razy.").arg(key));
            keys << key;
            AssignSetting(pair, file, key, value);
        }
    } catch (const AppError& error) {
        // Every AppError from splitting or assigning becomes a CliError with the command's prefix.
        throw CliError(QStringLiteral("set: ") + ErrorBoxText(error.message()));
    }
    // "-" is standard output only after -o: a file named "-" is changed in place.
    const bool toOutput = args.isSet(QStringLiteral("-o"));
    // Without -o the result replaces the input path itself.
    const QString out = toOutput ? args.value(QStringLiteral("-o")) : path;
    if (toOutput)
        WriteSettingsOutput(pair, out);
    else
        WriteSettings(pair, out);
    return ExitSuccess;
}

}  // namespace

CliCommand SetCommand()
{
    // Name, summary, help text and runner, as the command table lists them.
    return {QStringLiteral("set"), QStringLiteral("zmiana ustawień pliku według kluczy"),
            QStringLiteral("Użycie: varnel-cli set PLIK.orv KLUCZ=WARTOŚĆ... [-o WYNIK.orv]\n"
                           "Zmienia ustawienia pliku według kluczy (jak w varnel-cli export), z tymi\n"
                           "samymi wartościami, sprawdzeniami i komunikatami co import z JSON. Tekst\n"
                           "podaje się bez cudzysłowów (users.1.name=Jan Kowalski), pozostałe wartości\n"
                           "jak w JSON: inputs.1.lock_time=3, basic.periodic_report=true,\n"
                           "'inputs.1.on.notification={\"sms\": [1]}'. Przy błędnym kluczu lub wartości\n"
                           "nic nie jest zmieniane.\n"
                           "\n"
                           "  -o, --output WYNIK.orv  zapisuje wynik tu zamiast w PLIK.orv;\n"
                           "                          \"-\" wypisuje plik .orv na standardowe wyjście\n"
                           "\n"
                           "Kod wyjścia: 0 zapisano, 2 błąd argumentów, klucza, wartości lub pliku.\n"),
            RunSet};
}
