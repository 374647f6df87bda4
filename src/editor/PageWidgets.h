#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small builders shared by the inputs, special inputs and outputs pages.

// A dialog button of 73 x 17 pixels (higher when the font needs it).
QPushButton* MakeEventButton(QWidget* parent, const QString& name, const QString& caption);

// An SMS-text edit of the given width that takes at most maxChars typed
// characters; maxChars 0 means no limit.
QLineEdit* MakeSmsTextEdit(QWidget* parent, const QString& name, int width, int maxChars, const QString& accessibleName);

// A column heading, wrapped and centred.
QLabel* MakeHeading(QWidget* parent, const QString& text, int width);

// A horizontal separator line.
QFrame* MakeSeparator(QWidget* parent);
