#pragma once

#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

// Builders for the controls of the two small event dialogs, placed at fixed
// positions as the dialogs lay them out.

// A check box at (left, top), sized to its caption.
QCheckBox* MakeDialogCheckBox(QWidget* parent, const QString& name, const QString& caption, int left, int top);

// One of the dialog's two closing buttons.
QPushButton* MakeDialogButton(QWidget* parent, const QString& name, const QString& caption, int left, int top);
