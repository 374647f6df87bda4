/*
 * Stands in for the program's message boxes in tests. Each AnsweredBoxes joins a process-wide list
 * and installs itself as the answerer through SetMessageBoxAnswerer; when it ends it hands
 * answering back to the newest one still alive, or clears the answerer. answer records each box
 * and picks its reply.
 */
#include "AnsweredBoxes.h"

#include "MessageBoxRun.h"

#include <QPushButton>

namespace {

// The living AnsweredBoxes, oldest first; the last one answers.
QList<AnsweredBoxes*>& Answering()
{
    static QList<AnsweredBoxes*> list;
    return list;
}

}  // namespace

AnsweredBoxes::AnsweredBoxes()
{
    Answering() << this;
    // The lambda holds this, so an object must stay where it was made; copying is deleted for that
    // reason.
    SetMessageBoxAnswerer([this](const QMessageBox& box) { return answer(box); });
}

AnsweredBoxes::~AnsweredBoxes()
{
    // removeAll lets objects end in any order; when A, B and C live and B ends, C is still last
    // and is installed again.
    Answering().removeAll(this);
    if (Answering().isEmpty()) {
        SetMessageBoxAnswerer({});
    } else {
        AnsweredBoxes* previous = Answering().last();
        SetMessageBoxAnswerer([previous](const QMessageBox& box) { return previous->answer(box); });
    }
}

void AnsweredBoxes::setNextAnswer(QMessageBox::StandardButton answer)
{
    m_answers << answer;
}

QStringList AnsweredBoxes::texts() const
{
    QStringList list;
    for (const ShownBox& box : m_shown)
        list << box.text;
    return list;
}

QStringList AnsweredBoxes::captions() const
{
    QStringList list;
    for (const ShownBox& box : m_shown)
        list << box.caption;
    return list;
}

QMessageBox::StandardButton AnsweredBoxes::answer(const QMessageBox& box)
{
    ShownBox shown;
    shown.caption = box.windowTitle();
    shown.text = box.text();
    shown.informativeText = box.informativeText();
    shown.icon = box.icon();
    shown.buttons = box.standardButtons();
    // Queued answers come first, oldest first, then choose, then the box's default button, then
    // its first button.
    if (!m_answers.isEmpty()) {
        shown.answer = m_answers.takeFirst();
    } else if (choose) {
        shown.answer = choose(shown.buttons);
    } else {
        QAbstractButton* button = box.defaultButton();
        if (!button && !box.buttons().isEmpty())
            button = box.buttons().first();
        shown.answer = box.standardButton(button);
    }
    // The box is recorded before onShown runs, so onShown already sees it in count() and last().
    m_shown << shown;
    if (onShown)
        onShown(shown);
    return shown.answer;
}
