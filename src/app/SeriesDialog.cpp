/*
 * Opens a series CSV only once it has been read and every row checked against the window's
 * settings, then shows its rows in a table whose cells come from the series held by SeriesRun.
 * ProgramChosenRow checks the log path and takes the window's settings as they are at that moment.
 * It hands them, the chosen row and the plan from ProgrammingChecks to SeriesRun. SeriesRun
 * reports a row's end through rowEnded; OnRowEnded writes it into the row, the result line and the
 * summary, and moves on after success. The program button follows the run and the module line, and
 * closing is held off while a row runs.
 */
#include "SeriesDialog.h"

#include "AppError.h"
#include "ErrorBox.h"
#include "ModuleLine.h"
#include "ModuleSettings.h"
#include "ProgrammingChecks.h"
#include "SeriesCheck.h"
#include "SeriesLog.h"
#include "SeriesRun.h"
#include "SettingsDocument.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString ChooseSeriesFile(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SeriesFileDialog"));
    dialog.setWindowTitle(QStringLiteral("Seria modułów"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("pliki CSV (*.csv)"), QStringLiteral("Wszystkie (*.*)")});
    // An empty string means the dialog was cancelled; Open takes that as nothing to do.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// The log beside the CSV: "seria.csv" logs into "seria-dziennik.csv".
QString DefaultLogPath(const QString& csvPath)
{
    const QFileInfo csv(csvPath);
    return csv.dir().filePath(csv.completeBaseName() + QStringLiteral("-dziennik.csv"));
}

QString YesNo(bool on)
{
    return on ? QStringLiteral("tak") : QStringLiteral("nie");
}

}  // namespace

SeriesDialog* SeriesDialog::Open(ModuleLine& line, SettingsDocument& document, ProgrammingChecks& checks,
                                 QWidget* parent)
{
    const QString path = ChooseSeriesFile(parent);
    if (path.isEmpty())
        return nullptr;
    SettingsSeries series;
    QStringList faults;
    // A read error and the check's faults end alike: gathered in faults and shown together, so the
    // user sees every fault at once.
    try {
        series = ReadSeriesFile(path);
        // A file with a header but no rows is a fault of its own, before any row is checked.
        if (series.rows.isEmpty())
            faults << QStringLiteral("Brak wierszy z modułami pod nagłówkiem.");
        else
            faults = CheckSettingsSeries(document.settings(), series);
    } catch (const AppError& error) {
        faults << error.message();
    }
    if (!faults.isEmpty()) {
        // The file's native path and a colon, then one fault per line.
        ShowErrorBox(parent, QDir::toNativeSeparators(path) + QStringLiteral(":\n") + faults.join(u'\n'));
        return nullptr;
    }
    // Only one series dialog lives under the parent: an earlier one is deleted first, and with
    // none findChild gives null, which delete ignores.
    delete parent->findChild<SeriesDialog*>();
    auto* dialog = new SeriesDialog(line, document, checks, path, std::move(series), parent);
    // The dialog deletes itself when closed, so the caller need not keep the returned pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

SeriesDialog::SeriesDialog(ModuleLine& line, SettingsDocument& document, ProgrammingChecks& checks,
                           const QString& csvPath, SettingsSeries series, QWidget* parent)
    : QDialog(parent), m_line(line), m_document(document), m_checks(checks), m_csvPath(csvPath)
{
    setObjectName(QStringLiteral("SeriesDialog"));
    setWindowTitle(QStringLiteral("Seria modułów: %1").arg(QFileInfo(csvPath).fileName()));
    resize(720, 460);

    // The series moves into the run, which keeps it from here on; rows refers to the run's copy.
    m_run = new SeriesRun(m_line, std::move(series), this);
    const SettingsSeries& rows = m_run->series();

    m_rows = new QStandardItemModel(int(rows.rows.size()), 3, this);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Stan"), QStringLiteral("Moduł"), QStringLiteral("Wartości inne niż w oknie")});
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        const SeriesRow& row = rows.rows.at(r);
        // The vertical header shows the row's own number from the file, not its place in the
        // table.
        m_rows->setVerticalHeaderItem(r, new QStandardItem(QString::number(row.number)));
        m_rows->setItem(r, LabelColumn, new QStandardItem(row.label));
        m_rows->setItem(r, ValuesColumn, new QStandardItem);
        m_rows->setItem(r, StateColumn, new QStandardItem);
        SetState(r, SeriesWords::Waiting());
    }

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("SeriesTable"));
    m_table->setAccessibleName(QStringLiteral("Moduły serii"));
    m_table->setModel(m_rows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    // The state first and whole; the values take the rest and end in "...".
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(StateColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LabelColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ValuesColumn, QHeaderView::Stretch);
    // ShowValues needs m_run and the items made above; it fills the values column from the
    // window's settings at opening.
    ShowValues();
    // The first row starts chosen, so the button has a row to program at once.
    m_table->setCurrentIndex(m_rows->index(0, StateColumn));

    auto* label = new QLabel(QStringLiteral("&Moduły:"), this);
    label->setBuddy(m_table);

    // Shown in native separators; logPath() turns the text back into "/" separators.
    m_log = new QLineEdit(QDir::toNativeSeparators(DefaultLogPath(csvPath)), this);
    m_log->setObjectName(QStringLiteral("SeriesLogEdit"));
    m_log->setAccessibleName(QStringLiteral("Dziennik serii"));
    auto* logLabel = new QLabel(QStringLiteral("&Dziennik serii:"), this);
    logLabel->setBuddy(m_log);

    m_checksLine = new QLabel(this);
    m_checksLine->setObjectName(QStringLiteral("SeriesChecks"));
    m_checksLine->setWordWrap(true);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("SeriesResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary = new QLabel(m_run->summary().text(false), this);
    m_summary->setObjectName(QStringLiteral("SeriesSummary"));

    m_program = new QPushButton(QStringLiteral("&Programuj wybrany"), this);
    m_program->setObjectName(QStringLiteral("SeriesProgramButton"));
    m_program->setAccessibleName(QStringLiteral("Programuj wybrany"));
    // Default button, so Enter programs the chosen row.
    m_program->setDefault(true);
    connect(m_program, &QPushButton::clicked, this, &SeriesDialog::ProgramChosenRow);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_program, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Zamknij"));
    close->setAccessibleName(QStringLiteral("Zamknij"));
    // Close and Escape both reach reject(), which refuses while a row runs.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* logRow = new QFormLayout;
    logRow->addRow(logLabel, m_log);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_table);
    layout->addLayout(logRow);
    layout->addWidget(m_checksLine);
    layout->addWidget(m_result);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);

    connect(m_run, &SeriesRun::rowEnded, this, &SeriesDialog::OnRowEnded);
    connect(m_run, &SeriesRun::logFailed, this, [this](const QString& message) { ShowErrorBox(this, message); });
    // Either signal may change whether the line accepts commands, so both refresh the button.
    connect(&m_line, &ModuleLine::stateChanged, this, &SeriesDialog::UpdateButtons);
    connect(&m_line, &ModuleLine::busyChanged, this, &SeriesDialog::UpdateButtons);
    connect(&m_checks, &ProgrammingChecks::changed, this, &SeriesDialog::ShowChecks);
    ShowChecks();
    UpdateButtons();
}

QString SeriesDialog::logPath() const
{
    return QDir::fromNativeSeparators(m_log->text().trimmed());
}

// Each row's values cell lists "place: row value" for every difference from the window's settings,
// joined by "; ". Its tooltip puts one difference per line with the window's value beside it. A
// row whose differences cannot be worked out shows the error text in both.
void SeriesDialog::ShowValues()
{
    const SettingsPair shown = m_document.settings();
    const SettingsSeries& series = m_run->series();
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        QStringList values;
        QStringList detail;
        try {
            for (const SettingDifference& change : SeriesRowChanges(shown, series, series.rows.at(r))) {
                values << QStringLiteral("%1: %2").arg(DifferencePlace(change), change.valueB);
                detail << QStringLiteral("%1: %2 (w oknie %3)").arg(DifferencePlace(change), change.valueB, change.valueA);
            }
        } catch (const AppError& error) {
            values = detail = QStringList{error.message()};
        }
        QStandardItem* item = m_rows->item(r, ValuesColumn);
        item->setText(values.join(QStringLiteral("; ")));
        item->setToolTip(detail.join(u'\n'));
    }
}

void SeriesDialog::SetState(qsizetype row, const QString& state, const QString& detail)
{
    QStandardItem* item = m_rows->item(int(row), StateColumn);
    item->setText(state);
    item->setToolTip(detail);
}

void SeriesDialog::ShowChecks()
{
    m_checksLine->setText(QStringLiteral("Sprawdzanie po programowaniu: %1. Kopia modułu przed programowaniem: %2. "
                                         "(menu \"Moduł\")")
                              .arg(YesNo(m_checks.verify()), YesNo(m_checks.backup())));
}

// Programming is allowed only while no row runs and the module line accepts commands.
void SeriesDialog::UpdateButtons()
{
    m_program->setEnabled(m_run->runningRow() < 0 && m_line.acceptsCommands());
}

void SeriesDialog::ProgramChosenRow()
{
    const int r = m_table->currentIndex().row();
    // The same conditions as UpdateButtons, checked again because the method is public and can be
    // called directly.
    if (r < 0 || m_run->runningRow() >= 0 || !m_line.acceptsCommands())
        return;
    try {
        // The log must not be written over the series CSV; a refusal shows in the result line and
        // an error box, and nothing starts.
        RefuseLogOverInputs(logPath(), {m_csvPath});
    } catch (const AppError& error) {
        m_result->setText(error.message());
        ShowErrorBox(this, error.message());
        return;
    }
    m_run->setLogPath(logPath());
    // The window's settings as they are now, with the row's values: what a
    // single programming run of that settings file would send.
    const SettingsPair shown = m_document.settings();
    // The values are shown again because the window's settings may have changed since the dialog
    // opened.
    ShowValues();
    SetState(r, QStringLiteral("programowanie ..."));
    m_result->clear();
    bool started = false;
    try {
        // programRow may return false without starting a row; if it throws, the row is marked
        // failed with the error as its tooltip.
        started = m_run->programRow(r, shown, m_checks.plan(shown.users));
    } catch (const AppError& error) {
        SetState(r, SeriesWords::Failed(), error.message());
        m_result->setText(error.message());
        ShowErrorBox(this, error.message());
        return;
    }
    // When nothing started, nothing runs and the row has no result, it goes back to waiting
    // instead of staying at "programowanie ...".
    if (!started && m_run->runningRow() < 0 && m_run->rowResult(r).isEmpty())
        SetState(r, SeriesWords::Waiting());
    UpdateButtons();
}

void SeriesDialog::reject()
{
    if (m_run->runningRow() < 0)
        QDialog::reject();
}

void SeriesDialog::OnRowEnded(qsizetype r, const ProgrammingOutcome& outcome)
{
    const SeriesRow& row = m_run->series().rows.at(r);
    // A failed row shows the failure word with the result as tooltip; otherwise the result itself
    // is shown in both.
    SetState(r, outcome.failed() ? SeriesWords::Failed() : outcome.result, outcome.result);
    m_result->setText(SeriesRowName(row) + QStringLiteral(": ") + ErrorBoxText(outcome.result));
    m_summary->setText(m_run->summary().text(false));
    // Only success moves the choice to the next row, so a failed module stays chosen for another
    // try; after the last row the choice stays.
    if (!outcome.failed() && r + 1 < m_rows->rowCount())
        m_table->setCurrentIndex(m_rows->index(int(r) + 1, StateColumn));
    UpdateButtons();
    // Focus returns to the button, so Enter programs the newly chosen row.
    m_program->setFocus();
}
