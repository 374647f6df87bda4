#pragma once

#include "ProgrammingSequence.h"
#include "SettingsSeries.h"

#include <QDialog>
#include <QString>

class ModuleLine;
class ProgrammingChecks;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class SeriesRun;
class SettingsDocument;

// "Moduł" → "Seria modułów ...": the rows of a series CSV in a table (each
// module's state, its label, and the values it gets other than the window's,
// named as the window names them), and a button that programs the chosen row
// with the window's settings plus that row's values, then moves to the next
// row. The window's own settings stay as they are. Each row's end is shown in
// the dialog and appended to the log as varnel-cli writes it; a summary
// counts the modules programmed, checked and failed.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for the CSV, reads it and checks every row against the window's
    // settings; a fault shows the error box and opens nothing.
    static SeriesDialog* Open(ModuleLine& line, SettingsDocument& document, ProgrammingChecks& checks,
                              QWidget* parent);

    SeriesDialog(ModuleLine& line, SettingsDocument& document, ProgrammingChecks& checks, const QString& csvPath,
                 SettingsSeries series, QWidget* parent);

    // Columns of the table.
    enum Column {
        StateColumn,
        LabelColumn,
        ValuesColumn,
    };

    QTableView* table() const { return m_table; }
    QStandardItemModel* rows() const { return m_rows; }
    QString logPath() const;

    // Programs the row that is chosen in the table.
    void ProgramChosenRow();

    // Closes, but not while a row is being programmed: its result still goes
    // into the table and the log.
    void reject() override;

private:
    void ShowValues();
    void SetState(qsizetype row, const QString& state, const QString& detail = {});
    void OnRowEnded(qsizetype row, const ProgrammingOutcome& outcome);
    void UpdateButtons();
    void ShowChecks();

    ModuleLine& m_line;
    SettingsDocument& m_document;
    ProgrammingChecks& m_checks;
    QString m_csvPath;
    SeriesRun* m_run = nullptr;
    QStandardItemModel* m_rows = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_log = nullptr;
    QLabel* m_checksLine = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_program = nullptr;
};
