/*
 * Routes every message box through one function-local answerer: while it is set it answers instead
 * of showing, otherwise the box runs modally.
 */
#include "MessageBoxRun.h"

namespace {

MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

QMessageBox::StandardButton RunMessageBox(QMessageBox& box)
{
    if (Answerer())
        return Answerer()(box);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}
