/*
 * Shows a read-only table with four columns: section, setting, and one value column for each side,
 * headed with the titles passed to the constructor. ShowDifferences refills the table with one row
 * for each difference, and each call replaces the previous rows. The only button is Close, which
 * rejects the dialog.
 */
#include "ComparisonDialog.h"

#include "ModuleSettings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ComparisonDialog::ComparisonDialog(const QString& titleA, const QString& titleB, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ComparisonDialog"));
    setWindowTitle(QStringLiteral("Różnice ustawień"));
    resize(760, 420);

    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("DifferencesTable"));
    m_table->setAccessibleName(QStringLiteral("Różnice ustawień"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Sekcja"), QStringLiteral("Ustawienie"), titleA, titleB});
    // Cells cannot be edited and clicks select whole rows, because the table only reports values.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns can be resized by hand, and the last value column takes up the remaining width.
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
}

void ComparisonDialog::ShowDifferences(const QList<SettingDifference>& differences)
{
    // Setting the row count to the new list's length drops rows left over from an earlier, longer
    // call; the remaining rows are overwritten below.
    m_table->setRowCount(int(differences.size()));
    int row = 0;
    for (const SettingDifference& d : differences) {
        const QString cells[] = {d.section, DifferencePlace(d), d.valueA, d.valueB};
        for (int column = 0; column < 4; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // The first row becomes current when there is any difference; with none, -1 leaves no current
    // cell.
    m_table->setCurrentCell(differences.isEmpty() ? -1 : 0, 0);
}
