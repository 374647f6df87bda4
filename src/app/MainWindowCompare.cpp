// "Plik" → "Porównaj z plikiem ...": the settings as the window holds them now
// against a settings file, without changing either.
#include "MainWindow.h"

#include "ComparisonDialog.h"
#include "ConfigRecord.h"
#include "ErrorBox.h"
#include "SettingsComparison.h"
#include "SettingsPages.h"

#include <QFileDialog>
#include <QMessageBox>

void TGlownaF::CompareWithFileClick()
{
    QFileDialog* dialog = CompareDialog();
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString path = dialog->selectedFiles().value(0);
    if (path.isEmpty())
        return;

    // The window's settings as a save would write them; they stay as they are.
    const SettingsPair window = ShownSettings();

    // The file as "Odczytaj ..." would take it, with the same error box.
    SettingsPair file = window;
    if (!ReadSettingsFile(path, file))
        return;

    const QList<SettingDifference> differences = CompareSettings(window, file);
    if (differences.isEmpty()) {
        ShowNoticeBox(this, QMessageBox::Information, QStringLiteral("Okno i plik zawierają te same ustawienia."));
        return;
    }
    delete FileDifferences;
    FileDifferences = new ComparisonDialog(QStringLiteral("w oknie"), QStringLiteral("w pliku"), this);
    FileDifferences->setAttribute(Qt::WA_DeleteOnClose);
    FileDifferences->ShowDifferences(differences);
    FileDifferences->open();
}
