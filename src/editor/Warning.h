#pragma once

class QString;
class QWidget;

// A modal box captioned "Uwaga" with the text, one OK button and no icon.
void ShowWarning(QWidget* parent, const QString& text);
