#include "SeriesDialog.h"

#include "AppError.h"
#include "ErrorBox.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "SeriesCheck.h"
#include "SeriesLog.h"
#include "SettingsModel.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A series is a spreadsheet of some hundred rows at most.
constexpr qint64 MaxSeriesBytes = 16 * 1024 * 1024;

QString ChooseSeriesFile(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SeriesFileDialog"));
    dialog.setWindowTitle(QStringLiteral("Seria modułów"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("pliki CSV (*.csv)"), QStringLiteral("Wszystkie (*.*)")});
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

SettingsSeries ReadSeriesFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.read(MaxSeriesBytes + 1);
    if (bytes.size() > MaxSeriesBytes)
        throw AppError(QStringLiteral("Plik jest za duży: więcej niż %1 bajtów.").arg(MaxSeriesBytes));
    return ReadSettingsSeries(bytes);
}

// The log beside the CSV: "seria.csv" logs into "seria-dziennik.csv".
QString DefaultLogPath(const QString& csvPath)
{
    const QFileInfo csv(csvPath);
    return csv.dir().filePath(csv.completeBaseName() + QStringLiteral("-dziennik.csv"));
}

}  // namespace

SeriesDialog* SeriesDialog::Open(TGlownaF& window, ModuleCommands& commands)
{
    const QString path = ChooseSeriesFile(&window);
    if (path.isEmpty())
        return nullptr;
    SettingsSeries series;
    QStringList faults;
    try {
        series = ReadSeriesFile(path);
        if (series.rows.isEmpty())
            faults << QStringLiteral("Brak wierszy z modułami pod nagłówkiem.");
        else
            faults = CheckSettingsSeries(window.ShownSettings(), series);
    } catch (const AppError& error) {
        faults << error.message();
    }
    if (!faults.isEmpty()) {
        ShowErrorBox(&window, QDir::toNativeSeparators(path) + QStringLiteral(":\n") + faults.join(u'\n'));
        return nullptr;
    }
    delete window.findChild<SeriesDialog*>();
    auto* dialog = new SeriesDialog(window, commands, path, std::move(series));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

SeriesDialog::SeriesDialog(TGlownaF& window, ModuleCommands& commands, const QString& csvPath, SettingsSeries series)
    : QDialog(&window), m_window(window), m_commands(commands), m_series(std::move(series))
{
    setObjectName(QStringLiteral("SeriesDialog"));
    setWindowTitle(QStringLiteral("Seria modułów: %1").arg(QFileInfo(csvPath).fileName()));
    resize(720, 420);

    m_table = new QTableWidget(int(m_series.rows.size()), 3, this);
    m_table->setObjectName(QStringLiteral("SeriesTable"));
    m_table->setAccessibleName(QStringLiteral("Moduły serii"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Moduł"), QStringLiteral("Wartości inne niż w oknie"), QStringLiteral("Stan")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    QStringList numbers;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const SeriesRow& row = m_series.rows.at(r);
        numbers << QString::number(row.number);
        m_table->setItem(r, LabelColumn, new QTableWidgetItem(row.label));
        m_table->setItem(r, ValuesColumn, new QTableWidgetItem);
        m_table->setItem(r, StateColumn, new QTableWidgetItem);
        SetState(r, SeriesWords::Waiting());
    }
    m_table->setVerticalHeaderLabels(numbers);
    ShowValues();
    m_table->resizeColumnsToContents();
    m_table->setCurrentCell(0, LabelColumn);

    auto* label = new QLabel(QStringLiteral("&Moduły:"), this);
    label->setBuddy(m_table);

    m_log = new QLineEdit(QDir::toNativeSeparators(DefaultLogPath(csvPath)), this);
    m_log->setObjectName(QStringLiteral("SeriesLogEdit"));
    m_log->setAccessibleName(QStringLiteral("Dziennik serii"));
    auto* logLabel = new QLabel(QStringLiteral("&Dziennik serii:"), this);
    logLabel->setBuddy(m_log);

    m_checks = new QLabel(this);
    m_checks->setObjectName(QStringLiteral("SeriesChecks"));
    m_checks->setWordWrap(true);

    m_program = new QPushButton(QStringLiteral("&Programuj wybrany"), this);
    m_program->setObjectName(QStringLiteral("SeriesProgramButton"));
    m_program->setAccessibleName(QStringLiteral("Programuj wybrany"));
    m_program->setDefault(true);
    connect(m_program, &QPushButton::clicked, this, &SeriesDialog::ProgramChosenRow);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_program, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Zamknij"));
    close->setAccessibleName(QStringLiteral("Zamknij"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* logRow = new QFormLayout;
    logRow->addRow(logLabel, m_log);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_table);
    layout->addLayout(logRow);
    layout->addWidget(m_checks);
    layout->addWidget(buttons);

    connect(&m_commands, &ModuleCommands::recordRunEnded, this, &SeriesDialog::OnRunEnded);
    connect(m_window.link(), &LinkExchange::exchangeEnded, this, &SeriesDialog::UpdateButtons);
    connect(&m_commands.reader(), &ModuleReader::finished, this, &SeriesDialog::UpdateButtons);
    UpdateButtons();
}

QString SeriesDialog::logPath() const
{
    return QDir::fromNativeSeparators(m_log->text().trimmed());
}

void SeriesDialog::ShowValues()
{
    const SettingsPair shown = m_window.ShownSettings();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QString values;
        try {
            values = SeriesRowDifferences(shown, m_series, m_series.rows.at(r)).join(QStringLiteral(", "));
        } catch (const AppError& error) {
            values = error.message();
        }
        m_table->item(r, ValuesColumn)->setText(values);
        m_table->item(r, ValuesColumn)->setToolTip(values);
    }
}

void SeriesDialog::SetState(int row, const QString& state, const QString& detail)
{
    QTableWidgetItem* item = m_table->item(row, StateColumn);
    item->setText(state);
    item->setToolTip(detail);
}

void SeriesDialog::UpdateButtons()
{
    m_program->setEnabled(m_running < 0 && m_commands.LineFree());
    m_checks->setText(QStringLiteral("Sprawdzanie po programowaniu: %1. Kopia modułu przed programowaniem: %2. "
                                     "(menu \"Moduł\")")
                          .arg(m_commands.VerifyAfterProgramming() ? QStringLiteral("tak") : QStringLiteral("nie"),
                               m_commands.BackupBeforeProgramming() ? QStringLiteral("tak") : QStringLiteral("nie")));
}

void SeriesDialog::ProgramChosenRow()
{
    const int r = m_table->currentRow();
    if (r < 0 || m_running >= 0 || !m_commands.LineFree())
        return;
    const SeriesRow& row = m_series.rows.at(r);
    // The window's settings as they are now, with the row's values: what a
    // single programming run of that settings file would send.
    const SettingsPair shown = m_window.ShownSettings();
    SettingsSeries one;
    one.keys = m_series.keys;
    one.rows = {row};
    const QStringList faults = CheckSettingsSeries(shown, one);
    if (!faults.isEmpty()) {
        SetState(r, SeriesWords::Failed(), faults.first());
        ShowErrorBox(this, faults.first());
        return;
    }
    const SettingsPair pair = SeriesRowSettings(shown, m_series, row);
    ShowValues();
    m_running = r;
    SetState(r, QStringLiteral("programowanie ..."));
    UpdateButtons();
    if (!m_commands.ProgramRecord(StoredAfterOpening(pair.config))) {
        m_running = -1;
        SetState(r, SeriesWords::Waiting());
        UpdateButtons();
    }
}

void SeriesDialog::reject()
{
    if (m_running < 0)
        QDialog::reject();
}

void SeriesDialog::OnRunEnded(const ProgrammingOutcome& account)
{
    const int r = m_running;
    if (r < 0)
        return;
    m_running = -1;
    const SeriesRow& row = m_series.rows.at(r);
    const bool failed = account.result.startsWith(SeriesWords::Failed());
    SetState(r, failed ? SeriesWords::Failed() : account.result, account.result);

    const SeriesLogEntry entry = SeriesLogEntryOf(row, account);
    const QString log = logPath();
    if (!log.isEmpty()) {
        try {
            AppendSeriesLog(log, entry, m_series.separator);
        } catch (const AppError& error) {
            ShowErrorBox(this, error.message());
        }
    }
    if (!failed && r + 1 < m_table->rowCount())
        m_table->setCurrentCell(r + 1, LabelColumn);
    UpdateButtons();
    m_program->setFocus();
}
