#pragma once

#include <QChar>

#include <functional>

class QWidget;

// Hands every key that produces a character to the handler before the widget
// sees it. The handler may replace the key by QChar(0) to swallow it. Keys that
// produce no character (arrows, Delete, Home) pass untouched.
void OnKeyPress(QWidget* widget, std::function<void(QChar& key)> handler);

// Moves the focus on from the widget as the Tab key would.
void MoveFocusOn(QWidget* widget);
