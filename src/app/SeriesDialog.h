#pragma once

#include "ModuleCommands.h"
#include "SettingsSeries.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TGlownaF;

// "Moduł" → "Seria modułów ...": the rows of a series CSV in a table (the
// module's label, the values that differ from the window's settings, its
// state), and a button that programs the chosen row with the window's
// settings plus that row's values, then moves to the next row. The window's
// own settings stay as they are. Each run is appended to the log as
// varnel-cli writes it.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for the CSV, reads it and checks every row against the window's
    // settings; a fault shows the error box and opens nothing.
    static SeriesDialog* Open(TGlownaF& window, ModuleCommands& commands);

    SeriesDialog(TGlownaF& window, ModuleCommands& commands, const QString& csvPath, SettingsSeries series);

    QTableWidget* table() const { return m_table; }
    QString logPath() const;

    // Column of the table.
    enum Column {
        LabelColumn,
        ValuesColumn,
        StateColumn,
    };

    // Programs the row that is chosen in the table.
    void ProgramChosenRow();

    // Closes, but not while a row is being programmed: its result still goes
    // into the table and the log.
    void reject() override;

private:
    void ShowValues();
    void SetState(int row, const QString& state, const QString& detail = {});
    void OnRunEnded(const ProgrammingOutcome& account);
    void UpdateButtons();

    TGlownaF& m_window;
    ModuleCommands& m_commands;
    SettingsSeries m_series;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_log = nullptr;
    QLabel* m_checks = nullptr;
    QPushButton* m_program = nullptr;
    int m_running = -1;  // the row being programmed
};
