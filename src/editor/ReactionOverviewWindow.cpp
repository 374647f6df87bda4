/*
 * Shows a ReactionOverview as a table that stays in step with the settings. ReactionOverviewModel
 * rebuilds the whole overview on every reset or change of the settings model. A click goes through
 * ClickCell and, when that yields an entry, through setNumber, whose change signal brings the
 * rebuild. OverviewTable turns mouse and keys into model clicks or opener calls, and CellDelegate
 * draws unclickable cells disabled. ShowReactionOverview keeps one window per parent.
 */
#include "ReactionOverviewWindow.h"

#include "SettingsModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString WindowTitle = QStringLiteral("Przegląd reakcji");
const QString NotOfferedNote = QStringLiteral("Nie dotyczy tego zdarzenia");

// Cells not offered are grey; events that do nothing and tell no one stand
// out in yellow.
const QColor NotOfferedColour(0xd8, 0xd8, 0xd8);
const QColor QuietColour(0xff, 0xef, 0xb0);

// A cell whose box the dialog disables is drawn disabled, while the
// keyboard can still reach it.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the drawn state loses State_Enabled; flags() still reports the cell enabled and
        // selectable, so it can become current.
        if (!index.data(ReactionOverviewModel::ClickableRole).toBool())
            option->state &= ~QStyle::State_Enabled;
    }
};

// The table: a click or Space on a cell ticks or clears its box; Enter on a
// cell or a double click on an event's name opens the event's dialog.
class OverviewTable : public QTableView {
public:
    OverviewTable(ReactionOverviewModel* model, EventDialogOpener opener, QWidget* parent)
        : QTableView(parent), m_model(model), m_openDialog(std::move(opener))
    {
        setModel(model);
        // Every cell's click reaches the model; whether it changes anything is left to ClickCell,
        // which may give no entry.
        connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) { m_model->click(index); });
        // A double click on a row's header acts on column 0, so the dialog preferred is the one
        // for that column's part.
        connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this](int row) { openDialog(m_model->index(row, 0)); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only unmodified Space or Select clicks the current cell; with a modifier the key falls
        // through to the table's own handling.
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && event->modifiers() == Qt::NoModifier
            && currentIndex().isValid()) {
            m_model->click(currentIndex());
            event->accept();
            return;
        }
        // The keypad flag is masked out so the keypad's Enter counts like Return; any other
        // modifier falls through.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
            openDialog(currentIndex());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    void openDialog(const QModelIndex& index)
    {
        const SettingEntry* entry = m_model->dialogSet(index);
        // An empty opener or a cell with no dialog set does nothing.
        if (entry && m_openDialog)
            m_openDialog(*entry);
    }

    ReactionOverviewModel* m_model;
    EventDialogOpener m_openDialog;
};

}  // namespace

ReactionOverviewModel::ReactionOverviewModel(SettingsModel& settings, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings), m_overview(BuildReactionOverview(settings.settings()))
{
    connect(&settings, &SettingsModel::reset, this, &ReactionOverviewModel::refresh);
    connect(&settings, &SettingsModel::changed, this, &ReactionOverviewModel::refresh);
}

void ReactionOverviewModel::refresh()
{
    ReactionOverview updated = BuildReactionOverview(m_settings.settings());
    // A change in shape needs a model reset, which also drops the current cell, since the view's
    // indexes could point past the new rows or columns.
    if (updated.rows.size() != m_overview.rows.size() || updated.columns.size() != m_overview.columns.size()) {
        beginResetModel();
        m_overview = std::move(updated);
        endResetModel();
        return;
    }
    // The same table with other ticks and names: the current cell stays.
    m_overview = std::move(updated);
    // The rebuilt overview is not compared cell by cell, so the whole table is reported changed,
    // along with the column headings.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ReactionOverviewModel::rowCount(const QModelIndex& parent) const
{
    // A table model: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_overview.rows.size());
}

int ReactionOverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_overview.columns.size());
}

QVariant ReactionOverviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const OverviewRow& row = m_overview.rows.at(index.row());
    const OverviewCell& cell = row.cells.at(index.column());
    switch (role) {
    // A cell not offered returns no check state, so no box is drawn in it.
    case Qt::CheckStateRole:
        if (cell.offered)
            return cell.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // Grey for a cell not offered wins over the yellow of a quiet event.
        if (!cell.offered)
            return NotOfferedColour;
        if (row.quiet)
            return QuietColour;
        return {};
    case Qt::ToolTipRole:
        if (!cell.offered)
            return NotOfferedNote;
        if (row.quiet)
            return QuietEventNote;
        return CellDescription(m_overview, index.row(), index.column());
    case Qt::AccessibleTextRole: return CellDescription(m_overview, index.row(), index.column());
    // Read by CellDelegate: true only for a cell both offered and enabled.
    case ClickableRole: return cell.offered && cell.enabled;
    default: return {};
    }
}

QVariant ReactionOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_overview.columns.size())
            return {};
        const OverviewColumn& column = m_overview.columns.at(section);
        // Each part of the heading gets a line of its own in the header.
        if (role == Qt::DisplayRole)
            return column.heading.join(u'\n');
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return column.caption;
        return {};
    }
    if (section < 0 || section >= m_overview.rows.size())
        return {};
    const OverviewRow& row = m_overview.rows.at(section);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.title;
    case Qt::BackgroundRole: return row.quiet ? QVariant(QuietColour) : QVariant();
    case Qt::ToolTipRole: return row.quiet ? QVariant(QuietEventNote) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags ReactionOverviewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable, even one not offered, so the keyboard can reach
    // it; editing is shut off by NoEditTriggers.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

const SettingEntry* ReactionOverviewModel::dialogSet(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const OverviewRow& row = m_overview.rows.at(index.row());
    const bool reaction = m_overview.columns.at(index.column()).part == OverviewPart::Reaction;
    const SettingEntry* preferred = reaction ? row.reaction : row.notification;
    const SettingEntry* other = reaction ? row.notification : row.reaction;
    // For example, a user column of an event whose notification set has no dialog opens the
    // reaction's dialog instead.
    if (preferred && HasEventDialog(*preferred))
        return preferred;
    return other && HasEventDialog(*other) ? other : nullptr;
}

void ReactionOverviewModel::click(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // ClickCell works on the current settings; an edit without an entry means the click changes
    // nothing.
    const OverviewEdit edit = ClickCell(m_overview, index.row(), index.column(), m_settings.settings());
    if (edit.entry)
        m_settings.setNumber(*edit.entry, edit.byte);
}

ReactionOverviewWindow::ReactionOverviewWindow(SettingsModel& settings, QWidget* parent, EventDialogOpener openDialog)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrzegladReakcji"));
    setWindowTitle(WindowTitle);
    auto* model = new ReactionOverviewModel(settings, this);
    m_table = new OverviewTable(model, std::move(openDialog), this);
    m_table->setObjectName(QStringLiteral("TabelaReakcji"));
    m_table->setAccessibleName(WindowTitle);
    // The table owns the delegate.
    m_table->setItemDelegate(new CellDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving between cells.
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // A current cell from the start lets Space and Enter act before any click.
    m_table->setCurrentIndex(model->index(0, 0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_table);
    // For example, with a vertical header 120 wide, columns 600 long and a frame of 1: 120 + 600 +
    // 2 + 8 = 730, so the window gets 754.
    const int width = m_table->verticalHeader()->width() + m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() + 8;
    const int height = m_table->horizontalHeader()->height() + m_table->verticalHeader()->length() + 2 * m_table->frameWidth() + 8;
    resize(width + 24, height + 24);
}

ReactionOverviewWindow* ShowReactionOverview(QWidget* parent, SettingsModel& settings, EventDialogOpener openDialog)
{
    // Only a direct child is reused; when one exists, the settings and opener of this call are not
    // used.
    auto* window = parent->findChild<ReactionOverviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new ReactionOverviewWindow(settings, parent, std::move(openDialog));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
