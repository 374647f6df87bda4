#pragma once

#include <QMessageBox>

#include <functional>

// Every message box of the program is shown through RunMessageBox: it runs
// the box modally and gives back the button that closed it.
QMessageBox::StandardButton RunMessageBox(QMessageBox& box);

// For tests: while an answerer is set, no box is shown. The answerer gets
// each box, made as it would be shown, and gives back the button that the
// user would have pressed. An empty answerer shows the boxes again.
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const QMessageBox&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
