// The settings-file commands of the menu "Plik" and their two dialogs.
#include "MainWindow.h"

#include "AppError.h"
#include "ConfigRecord.h"
#include "ErrorBox.h"
#include "RecentFiles.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "SettingsPages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace {

QFileDialog* SettingsFileDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("orv"));
    dialog->setNameFilters({QStringLiteral("pliki orv (*.orv)"), QStringLiteral("Wszystkie (*.*)")});
    // An existing file is replaced without a question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

QString ChosenFile(QFileDialog* dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

}  // namespace

QFileDialog* TGlownaF::OpenDialog()
{
    if (!OpenDialog1)
        OpenDialog1 = SettingsFileDialog(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen);
    return OpenDialog1;
}

QFileDialog* TGlownaF::SaveDialog()
{
    if (!SaveDialog1)
        SaveDialog1 = SettingsFileDialog(this, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave);
    return SaveDialog1;
}

QFileDialog* TGlownaF::CompareDialog()
{
    if (!CompareDialog1)
        CompareDialog1 = SettingsFileDialog(this, QStringLiteral("CompareDialog1"), QFileDialog::AcceptOpen);
    return CompareDialog1;
}

void TGlownaF::ShowError(const QString& message)
{
    ShowErrorBox(this, message);
}

void TGlownaF::ShowError(const AppError& error)
{
    ShowErrorBox(this, error);
}

QString TGlownaF::ChooseSaveFile()
{
    // The save dialog proposes the file last opened, not the one last saved.
    QFileDialog* dialog = SaveDialog();
    if (OpenedFileName.isEmpty()) {
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
    } else {
        dialog->selectFile(OpenedFileName);
    }
    return ChosenFile(dialog);
}

SettingsPair TGlownaF::ShownSettings() const
{
    return Document->settings();
}

void TGlownaF::Button1Click()
{
    const QString path = ChooseSaveFile();
    if (path.isEmpty())
        return;
    try {
        // What the window shows is what is saved, the bits a dialog wrote
        // that no page control shows included.
        const SettingsPair& shown = ShownSettings();
        SaveSettingsFile(shown.config, path, shown.users);
        Document->setFile(path);
        if (Recent)
            Recent->add(path);
    } catch (const AppError& error) {
        ShowError(error);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void TGlownaF::Button2Click()
{
    const QString path = ChosenFile(OpenDialog());
    if (!path.isEmpty())
        OpenSettingsFile(path);
}

bool TGlownaF::ReadSettingsFile(const QString& path, SettingsPair& settings)
{
    try {
        LoadSettingsFile(path, settings.config, settings.users);
        return true;
    } catch (const AppError& error) {
        ShowError(error);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void TGlownaF::OpenSettingsFile(const QString& path)
{
    // The open dialog holds the file from now on, even if it is refused, and
    // the save dialog proposes it.
    OpenedFileName = path;
    OpenDialog()->selectFile(path);

    // Read into a copy, so that a refused file changes nothing.
    SettingsPair settings = ShownSettings();
    if (!ReadSettingsFile(path, settings))
        return;
    Document->replace(QStringLiteral("odczyt z pliku"), settings);
    Document->setFile(path);
    if (Recent)
        Recent->add(path);
}

void TGlownaF::OpenFileAtStart(const QString& path)
{
    if (!path.isEmpty())
        QTimer::singleShot(0, this, [this, path] { OpenSettingsFile(path); });
}

void TGlownaF::OpenRecentFile(const QString& path)
{
    if (QFileInfo(path).isFile()) {
        OpenSettingsFile(path);
        return;
    }
    if (Recent)
        Recent->remove(path);
    ShowNoticeBox(this, QMessageBox::Warning,
                  QStringLiteral("Nie ma już pliku %1. Usunięto go z listy ostatnich plików.")
                      .arg(QDir::toNativeSeparators(path)));
}
