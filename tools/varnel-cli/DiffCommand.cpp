// varnel-cli diff: the settings that differ between two files.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsComparison.h"

namespace {

// Each line of a value after its mark, so that a note of several lines stays readable.
QString Marked(const QString& mark, const QString& value)
{
    // QString::split keeps empty parts, so an empty value still yields one line holding only the
    // mark. A value "a\nb" with mark "- " gives "- a\n- b\n".
    QString text;
    for (const QString& line : value.split(u'\n'))
        text += mark + line + u'\n';
    return text;
}

// The location reads section / group [/ event] / caption, then the key in brackets, e.g. "S / G /
// C  [k]"; the event part is left out when it is empty.
QString Place(const SettingDifference& d)
{
    QStringList parts{d.section, d.group};
    if (!d.event.isEmpty())
        parts << d.event;
    parts << d.caption;
    return parts.join(QStringLiteral(" / ")) + QStringLiteral("  [") + d.key + u']';
}

int RunDiff(const QStringList& arguments)
{
    // The bounds 2, 2 demand exactly two file arguments, which the two at() calls below rely on.
    // --module-only takes no value.
    const CliArguments args = CliArguments::Parse(QStringLiteral("diff"), arguments,
                                                  {{{QStringLiteral("--module-only")}}}, 2, 2);
    const QString& pathA = args.files.at(0);
    const QString& pathB = args.files.at(1);
    const SettingsPair a = ReadSettings(pathA);
    const SettingsPair b = ReadSettings(pathB);
    const CompareScope scope =
        args.isSet(QStringLiteral("--module-only")) ? CompareScope::ModuleOnly : CompareScope::AllSettings;
    const QList<SettingDifference> differences = CompareSettings(a, b, scope);
    // Identical settings print nothing, not even the ---/+++ header, and give ExitSuccess; any
    // difference gives ExitDiffer.
    if (differences.isEmpty())
        return ExitSuccess;

    // A unified-diff-like header, so "- " lines belong to A and "+ " lines to B.
    QString text = QStringLiteral("--- %1\n+++ %2\n").arg(pathA, pathB);
    for (const SettingDifference& d : differences)
        text += Place(d) + u'\n' + Marked(QStringLiteral("- "), d.valueA) + Marked(QStringLiteral("+ "), d.valueB);
    PrintOut(text);
    return ExitDiffer;
}

}  // namespace

CliCommand DiffCommand()
{
    return {QStringLiteral("diff"), QStringLiteral("różnice między dwoma plikami ustawień"),
            QStringLiteral("Użycie: varnel-cli diff A.orv B.orv [--module-only]\n"
                           "Wypisuje ustawienia, które w dwóch plikach mają różne wartości:\n"
                           "miejsce w oknie programu, klucz, wartość z A (\"- \") i z B (\"+ \").\n"
                           "Pliki o tych samych ustawieniach nie dają żadnego wiersza.\n"
                           "\n"
                           "  --module-only   tylko to, co trafia do modułu (bez nazw i uwag\n"
                           "                  użytkowników i bajtów, których moduł nie dostaje)\n"
                           "\n"
                           "Kod wyjścia: 0 gdy ustawienia są te same, 1 gdy się różnią, 2 przy błędzie.\n"),
            RunDiff};
}
