// The commands that talk to the module: their names and help texts, here in
// the program; their work in the plug-in varnel-cli-module, loaded when one
// of them is given.
#include "CliCommand.h"
#include "CliModulePlugin.h"
#include "CliOutput.h"
#include "ProgramPlugins.h"

namespace {

// Loads the plug-in on every call and runs the named command in it. A load failure becomes a
// CliError naming the command and the loader's reason. The program's stream functions go along as
// a table, so the plug-in's output, prompts and standard input follow this program's routing,
// including a test's CapturedStreams. A result marked failed is turned back into a CliError with
// its message and file, so it reaches the caller like an error thrown by a command inside the
// program. Otherwise the plug-in's status is the exit code.
int RunModuleCommand(const QString& name, const QStringList& arguments)
{
    QString problem;
    // The plug-in is asked for by its bare name, without a file extension; problem holds the
    // reason when null comes back.
    auto* plugin = LoadPluginAs<CliModulePlugin>(CliModulePluginName, &problem);
    if (!plugin)
        throw CliError(QStringLiteral("%1: polecenia modułu są niedostępne: %2").arg(name, problem));
    // The table holds pointers to this program's routines, not the plug-in's copies of them. The
    // plug-in passes it to UseProgramStreams, which makes the program's Capture and Program state
    // the one that counts.
    const CliStreams streams{WriteStandardOutput, WriteStandardError, ReadAnswerLine, OpenStandardInput};
    const CliRunResult result = plugin->run(name, arguments, streams);
    // Only the failed flag decides; a failed result's status is ignored, and the code comes from
    // how the caller handles CliError.
    if (result.failed)
        throw CliError(result.message, result.file);
    return result.status;
}

// Each runner passes its own command name, and that name must match the one the plug-in dispatches
// on for the command to run.
int RunPorts(const QStringList& arguments)
{
    return RunModuleCommand(QStringLiteral("ports"), arguments);
}

int RunRead(const QStringList& arguments)
{
    return RunModuleCommand(QStringLiteral("read"), arguments);
}

int RunCompare(const QStringList& arguments)
{
    return RunModuleCommand(QStringLiteral("compare"), arguments);
}

int RunProgram(const QStringList& arguments)
{
    return RunModuleCommand(QStringLiteral("program"), arguments);
}

}  // namespace

// Only the name, summary, help and a forwarding run function are built here. Listing commands or
// printing this help needs no plug-in and no serial library.
CliCommand PortsCommand()
{
    return {QStringLiteral("ports"), QStringLiteral("porty szeregowe z ich opisem"),
            QStringLiteral("Użycie: varnel-cli ports\n"
                           "Wypisuje porty szeregowe, po jednym w wierszu: ścieżkę portu, a po\n"
                           "tabulatorze to, co system o nim wie (producent, urządzenie, numer\n"
                           "seryjny, stała nazwa z /dev/serial/by-id). Porty ze zmiennej\n"
                           "VARNEL_EXTRA_PORTS też są wypisane. Każde urządzenie jest wypisane\n"
                           "raz; nazwy, pod którymi nic nie ma, są pominięte.\n"),
            RunPorts};
}

// The exit codes named in the help come from the plug-in's status or failure; on this side
// RunModuleCommand only passes them through.
CliCommand ReadCommand()
{
    return {QStringLiteral("read"), QStringLiteral("odczyt modułu do pliku ustawień"),
            QStringLiteral("Użycie: varnel-cli read --port PORT -o PLIK.orv [-q]\n"
                           "Odczytuje ustawienia z modułu (jak \"Odczyt ustawień.\") i zapisuje je\n"
                           "do pliku ustawień; nazwy i uwagi użytkowników są puste.\n"
                           "\n"
                           "  --port PORT   port szeregowy modułu (zob. varnel-cli ports)\n"
                           "  -o PLIK.orv   plik do zapisania (zastępowany bez pytania;\n"
                           "                \"-\": na standardowe wyjście)\n"
                           "  -q            bez komunikatów; błędy są wypisywane zawsze\n"
                           "\n"
                           "Kod wyjścia: 0 odczytano, 2 błąd argumentów lub pliku,\n"
                           "3 moduł nie odpowiada albo port zawiódł.\n"),
            RunRead};
}

// A difference is reported through the plug-in's status, not as a failure, so it leaves
// RunModuleCommand as a plain return value.
CliCommand CompareCommand()
{
    return {QStringLiteral("compare"), QStringLiteral("porównanie modułu z plikiem ustawień"),
            QStringLiteral("Użycie: varnel-cli compare PLIK.orv --port PORT [-q]\n"
                           "Odczytuje moduł i porównuje go z tym, co \"programuj\" wysłałby po\n"
                           "otwarciu pliku w oknie programu; tylko ustawienia, które trafiają do\n"
                           "modułu. Różnice: miejsce w oknie, klucz, wartość z pliku (\"- \") i z\n"
                           "modułu (\"+ \").\n"
                           "\n"
                           "Kod wyjścia: 0 moduł zawiera ustawienia pliku, 1 różni się,\n"
                           "2 błąd argumentów lub pliku, 3 moduł nie odpowiada albo port zawiódł.\n"),
            RunCompare};
}

// The series, repeat and backup behaviour this help describes is all done in the plug-in; loading
// happens only when the run function is called.
CliCommand ProgramCommand()
{
    return {QStringLiteral("program"), QStringLiteral("programowanie modułu (lub serii modułów) z pliku"),
            QStringLiteral("Użycie: varnel-cli program PLIK.orv --port PORT [--verify] [--backup-dir FOLDER]\n"
                           "                           [--repeat] [-q]\n"
                           "       varnel-cli program WZÓR.orv --series SERIA.csv --port PORT [--verify]\n"
                           "                           [--backup-dir FOLDER] [--log WYNIK.csv]\n"
                           "Programuje moduł dokładnie tym, co wysłałby przycisk \"programuj\" po\n"
                           "otwarciu pliku w oknie programu.\n"
                           "\n"
                           "  --port PORT          port szeregowy modułu (zob. varnel-cli ports)\n"
                           "  --verify             po programowaniu odczytuje moduł i porównuje go\n"
                           "                       z tym, co wysłano\n"
                           "  --backup-dir FOLDER  przed programowaniem zapisuje kopię modułu w\n"
                           "                       folderze (najnowsze 200 kopii); gdy odczyt się\n"
                           "                       nie uda, moduł nie jest programowany\n"
                           "  --repeat             seria modułów: po każdym czeka na następny (Enter\n"
                           "                       dalej, q kończy), na końcu wypisuje liczbę\n"
                           "                       zaprogramowanych, sprawdzonych i nieudanych\n"
                           "  --series SERIA.csv   seria modułów z wzoru: nagłówek pliku CSV to klucze\n"
                           "                       ustawień (pierwsza kolumna \"modul\" może nazywać\n"
                           "                       moduł), każdy wiersz to jeden moduł z wartościami\n"
                           "                       tego wiersza; pusta komórka zostawia wartość wzoru.\n"
                           "                       Wszystkie wiersze są sprawdzane przed pierwszym\n"
                           "                       modułem; przed każdym: Enter programuje, s pomija\n"
                           "                       wiersz, r powtarza poprzedni (po nieudanym\n"
                           "                       ostatnim także na końcu serii), q kończy\n"
                           "  --log WYNIK.csv      z --series: dopisuje wynik każdego modułu (wiersz,\n"
                           "                       moduł, czas, wynik, weryfikacja, kopia), z\n"
                           "                       separatorem pliku CSV, w UTF-8 ze znacznikiem BOM\n"
                           "  -q                   bez komunikatów i paska postępu; błędy i prośba o\n"
                           "                       następny moduł zawsze\n"
                           "\n"
                           "Ustawień, których moduł nie przechowałby w całości (np. numeru\n"
                           "użytkownika dłuższego niż 12 znaków), nie wysyła.\n"
                           "\n"
                           "Kod wyjścia: 0 zaprogramowano (i sprawdzono), 1 sprawdzenie wykazało\n"
                           "różnice, 2 błąd argumentów lub pliku albo ustawienia, których moduł\n"
                           "nie przechowałby w całości, 3 moduł nie odpowiada, port\n"
                           "zawiódł albo nie udała się kopia przed programowaniem. Z --series:\n"
                           "0 każdy wiersz zaprogramowany (i sprawdzony), 1 jakiś wiersz nieudany\n"
                           "albo pominięty, 2 błąd argumentów, wzoru lub pliku CSV.\n"),
            RunProgram};
}
