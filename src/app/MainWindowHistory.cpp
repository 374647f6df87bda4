// The menu "Edycja": taking changes of the settings back and giving them again.
#include "MainWindow.h"

#include "FieldUndoKeys.h"
#include "ReactionOverviewWindow.h"
#include "SettingsDocument.h"
#include "SettingsPages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace {

// Qt's own undo or redo action of the history, its entry named after the step
// it would take ("Cofnij: nr centrum sms"), and plain "Cofnij" when there is none; "C" and
// "P" are their mnemonics.
QAction* HistoryAction(QUndoStack& history, QObject* parent, bool undo)
{
    const QString verb = undo ? QStringLiteral("&Cofnij") : QStringLiteral("&Ponów");
    QAction* action = undo ? history.createUndoAction(parent) : history.createRedoAction(parent);
    action->setObjectName(undo ? QStringLiteral("Cofnij1") : QStringLiteral("Ponow1"));
    const auto name = [action, verb](const QString& step) {
        action->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
    };
    QObject::connect(&history, undo ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, action, name);
    name(undo ? history.undoText() : history.redoText());
    if (undo)
        action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    else
        action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    return action;
}

}  // namespace

void TGlownaF::BuildEditMenu(QMenuBar* bar)
{
    QUndoStack& history = Document->history();
    QAction* undo = HistoryAction(history, this, true);
    QAction* redo = HistoryAction(history, this, false);
    QMenu* Edycja1 = bar->addMenu(QStringLiteral("&Edycja"));
    Edycja1->setObjectName(QStringLiteral("Edycja1"));
    Edycja1->addAction(undo);
    Edycja1->addAction(redo);
    Edycja1->addSeparator()->setObjectName(QStringLiteral("N3"));
    QAction* overview = Edycja1->addAction(QStringLiteral("Przegląd &reakcji ..."));
    overview->setObjectName(QStringLiteral("Przegladreakcji1"));
    overview->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    connect(overview, &QAction::triggered, this, [this] {
        ShowReactionOverview(this, Document->model(), [this](const SettingEntry& entry) { PageControl2->OpenEventDialog(entry); });
    });
    UndoKeys = new FieldUndoKeys(PageControl2, undo, redo, this);
    // A step taken back or given again is shown: its page in front, its control focused.
    connect(Document, &SettingsDocument::stepShown, this,
            [this](const SettingEntry* entry, std::uint8_t mask) { PageControl2->Reveal(*entry, mask); });
}
