#pragma once

#include "ReactionOverview.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QTableView;
class SettingsModel;

// The overview of every reaction as a table model over the settings model:
// one row per event, one column per box of the event's two dialogs. It
// follows the settings as they change, and a click on a cell changes them
// as the same click in the event's dialog followed by OK does.
class ReactionOverviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Qt::UserRole: whether a click reaches the cell.
    static constexpr int ClickableRole = Qt::UserRole;

    explicit ReactionOverviewModel(SettingsModel& settings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const ReactionOverview& overview() const { return m_overview; }
    // The set whose dialog the cell belongs to: the reaction's for the
    // reaction's columns, the notification's for the users'. When that set
    // has no dialog, the event's other set. Null for no cell.
    const SettingEntry* dialogSet(const QModelIndex& index) const;
    // A click (or Space) on the cell: one change of the settings, or none.
    void click(const QModelIndex& index);

private:
    void refresh();

    SettingsModel& m_settings;
    ReactionOverview m_overview;
};

// Opens the dialog of an event's set, as the button beside it on the page does.
using EventDialogOpener = std::function<void(const SettingEntry&)>;

// The window "Przegląd reakcji": the overview's table, not modal. Enter on a
// cell, or a double click on an event's name, opens the event's dialog
// through the opener, when there is one.
class ReactionOverviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit ReactionOverviewWindow(SettingsModel& settings, QWidget* parent = nullptr, EventDialogOpener openDialog = {});

    QTableView* table() const { return m_table; }

private:
    QTableView* m_table;
};

// Shows the one overview window of the parent (made at the first call) and
// brings it to the front.
ReactionOverviewWindow* ShowReactionOverview(QWidget* parent, SettingsModel& settings, EventDialogOpener openDialog = {});
