#pragma once

#include <QMessageBox>

class AppError;
class QString;
class QWidget;

// The error box that ends a failed command: captioned "Varnel", the message
// followed by a full stop by the usual rule.
void ShowErrorBox(QWidget* parent, const QString& message);

// The same with a line of advice under the message (the box's informative
// text); an empty advice adds nothing.
void ShowErrorBox(QWidget* parent, const QString& message, const QString& advice);

// The box of an error: its message, and its explanation as the second line.
void ShowErrorBox(QWidget* parent, const AppError& error);

// A box captioned "Varnel" with the text and one OK button: a warning or a
// piece of information (the icon says which).
void ShowNoticeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text);
