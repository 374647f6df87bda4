#pragma once

#include "SettingsComparison.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

// The settings that differ between two sides, one row each: section, setting
// and the value on each side. The two value columns carry the sides' titles
// ("w oknie" / "w module", "w oknie" / "w pliku", ...).
class ComparisonDialog : public QDialog {
    Q_OBJECT
public:
    ComparisonDialog(const QString& titleA, const QString& titleB, QWidget* parent = nullptr);

    void ShowDifferences(const QList<SettingDifference>& differences);
    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};
