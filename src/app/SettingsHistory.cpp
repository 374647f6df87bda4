/*
 * Wraps a QUndoStack whose commands each hold two whole copies of the settings. record() pushes a
 * step the window already shows. undo and redo first run the before-step hook, then the stack
 * hands a copy to the show function. Every move of the stack's index renames and enables the two
 * actions.
 */
#include "SettingsHistory.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

constexpr int StepLimit = 500;

// One step: the whole settings before and after it. Pushed once the step has
// happened, so its first redo does nothing.
class SettingsStep : public QUndoCommand {
public:
    SettingsStep(const QString& name, const SettingsPair& before, const SettingsPair& after,
                 const SettingsHistory::ShowFunction& show)
        : QUndoCommand(name), m_before(before), m_after(after), m_show(show)
    {
    }

    void undo() override { m_show(m_before); }
    void redo() override
    {
        // QUndoStack::push calls redo at once; m_done swallows that first call because the window
        // already shows after, while later redos after an undo show it again.
        if (m_done) {
            m_done = false;
            return;
        }
        m_show(m_after);
    }

private:
    SettingsPair m_before;
    SettingsPair m_after;
    SettingsHistory::ShowFunction m_show;
    bool m_done = true;
};

// A menu caption shows "&" as a mnemonic unless it is doubled.
QString Caption(const QString& verb, const QString& step)
{
    // With no step the caption is the verb alone, "Cofnij"; a step named "A&B" gives "Cofnij:
    // A&&B", which the menu shows as A&B.
    if (step.isEmpty())
        return verb;
    QString name = step;
    name.replace(u'&', QStringLiteral("&&"));
    return verb + QStringLiteral(": ") + name;
}

}  // namespace

SettingsHistory::SettingsHistory(ShowFunction show, QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_show(std::move(show))
{
    // A step holds the settings twice, 4.7 kB: the oldest steps go beyond this.
    m_stack->setUndoLimit(StepLimit);
    m_undo = new QAction(this);
    m_undo->setObjectName(QStringLiteral("Cofnij1"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(this);
    m_redo->setObjectName(QStringLiteral("Ponow1"));
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_undo, &QAction::triggered, this, &SettingsHistory::undo);
    connect(m_redo, &QAction::triggered, this, &SettingsHistory::redo);
    // Every push, undo and redo moves the index, so captions and enabled states always follow the
    // stack.
    connect(m_stack, &QUndoStack::indexChanged, this, &SettingsHistory::updateActions);
    updateActions();
}

SettingsHistory::~SettingsHistory() = default;

void SettingsHistory::setBeforeStep(std::function<void()> beforeStep)
{
    m_beforeStep = std::move(beforeStep);
}

void SettingsHistory::record(const QString& name, const SettingsPair& before, const SettingsPair& after)
{
    // Each step keeps its own copy of the show function and of both settings.
    m_stack->push(new SettingsStep(name, before, after, m_show));
}

void SettingsHistory::undo()
{
    // A step the hook records is pushed first, so the undo that follows takes back that step.
    if (m_beforeStep)
        m_beforeStep();
    m_stack->undo();
}

void SettingsHistory::redo()
{
    if (m_beforeStep)
        m_beforeStep();
    m_stack->redo();
}

bool SettingsHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool SettingsHistory::canRedo() const
{
    return m_stack->canRedo();
}

QString SettingsHistory::undoName() const
{
    return m_stack->undoText();
}

QString SettingsHistory::redoName() const
{
    return m_stack->redoText();
}

void SettingsHistory::updateActions()
{
    m_undo->setText(Caption(QStringLiteral("Cofnij"), undoName()));
    m_undo->setEnabled(canUndo());
    m_redo->setText(Caption(QStringLiteral("Ponów"), redoName()));
    m_redo->setEnabled(canRedo());
}
