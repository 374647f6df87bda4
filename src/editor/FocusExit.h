#pragma once

#include <functional>

class QWidget;

// Runs the action when the focus leaves the widget for another control of the
// window. Switching windows, opening a menu or a box does not count. The action
// runs once the focus has settled, so it may show a modal box and set the focus.
void OnFocusExit(QWidget* widget, std::function<void()> action);
