#pragma once

#include <functional>

class QWidget;

// Runs the action when the focus leaves the widget for another control of the
// window. Switching windows, opening a menu or a box does not count. The action
// runs once the focus has settled, so it may show a modal box and set the focus.
void OnFocusExit(QWidget* widget, std::function<void()> action);

// Gives the focus back to the widget after a box has been answered, bringing
// its page to the front when it lies on a tab not shown. The control
// that loses the focus thereby runs no exit action of its own, so two fields
// that both fail their check do not keep taking the focus from each other.
void ReturnFocus(QWidget* widget);
