#pragma once

#include "SettingsPair.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QUndoStack;

// The steps the user can take back and forth over the settings of the window:
// each step holds the whole settings before and after it. Taking a step back
// or forth hands the settings of that moment to the function that shows them.
// The two menu entries "Cofnij" and "Ponów" name the step they would take.
class SettingsHistory : public QObject {
    Q_OBJECT

public:
    using ShowFunction = std::function<void(const SettingsPair&)>;

    SettingsHistory(ShowFunction show, QObject* parent = nullptr);
    ~SettingsHistory() override;

    // Runs before every step back or forth (so that an edit not yet taken in
    // becomes a step of its own first).
    void setBeforeStep(std::function<void()> beforeStep);

    // Adds a step that has already happened: the settings went from before
    // to after. Steps undone until now are dropped.
    void record(const QString& name, const SettingsPair& before, const SettingsPair& after);

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // The name of the step undo or redo would take; empty when there is none.
    QString undoName() const;
    QString redoName() const;

    // "Cofnij" (Ctrl+Z) and "Ponów" (Ctrl+Y, Ctrl+Shift+Z), kept named after
    // their step and disabled while there is none.
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

private:
    void updateActions();

    QUndoStack* m_stack;
    ShowFunction m_show;
    std::function<void()> m_beforeStep;
    QAction* m_undo;
    QAction* m_redo;
};
