// "Wyslij ustawienia do działu technicznego": the support report.
#include "MainWindow.h"

#include "AppError.h"
#include "ErrorBox.h"
#include "ExternalLinks.h"
#include "LinkExchange.h"
#include "PortTools.h"
#include "SettingsPages.h"
#include "SupportReport.h"

#include <QDir>
#include <QFileDialog>

namespace {

// This proposes a name built from the current time in the home folder. It returns an empty string
// when the dialog is cancelled.
QString ChooseReportFile(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Zapisz raport dla działu technicznego"));
    dialog.setObjectName(QStringLiteral("ReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setNameFilters({QStringLiteral("Archiwum zip (*.zip)"), QStringLiteral("Wszystkie (*.*)")});
    dialog.setDirectory(QDir::home());
    dialog.selectFile(SupportReportFileName(QDateTime::currentDateTime()));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected, which the caller treats like a
    // cancel.
    return dialog.selectedFiles().value(0);
}

}  // namespace

void TGlownaF::Wyslijustwieniadodziautechnicznego1Click()
{
    const QString path = ChooseReportFile(this);
    // A cancel returns before anything is collected or written.
    if (path.isEmpty())
        return;

    // The settings as the window shows them, stored into copies: the report
    // changes nothing the program keeps.
    SupportReport report;
    const SettingsPair shown = ShownSettings();
    report.config = shown.config;
    report.users = shown.users;
    report.trace = link()->trace().text();
    report.infoLines = InfoLines();
    report.ports = DescribePortsForText();

    try {
        WriteSupportReport(path, report);
    } catch (const AppError& error) {
        ShowError(error);
        return;
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
        return;
    }

    // The mail program is opened only after the report file has been written.
    OpenExternalLink(SupportMailLink());
    ShowNoticeBox(this, QMessageBox::Information,
                  QStringLiteral("Raport zapisano w pliku:\n%1\nDołącz go do wiadomości do działu technicznego.")
                      .arg(QDir::toNativeSeparators(path)));
}
