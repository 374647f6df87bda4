#pragma once

#include <QString>

class QLabel;
class QWidget;

// A caption at the given place. When it names a control, the control takes it
// as its accessible name and the label becomes the control's buddy.
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top, int width, QWidget* control = nullptr);

// Names a control for assistive tools when no caption stands beside it.
void NameForAccess(QWidget* control, const QString& name);
