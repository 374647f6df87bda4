#include "FocusExit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

namespace {

class FocusExitFilter : public QObject {
public:
    FocusExitFilter(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(
                    this, [this] { action_(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void OnFocusExit(QWidget* widget, std::function<void()> action)
{
    new FocusExitFilter(widget, std::move(action));
}

void ReturnFocus(QWidget* widget)
{
    // A field left by a click on another tab lies on a page no longer shown:
    // its page comes to the front again.
    for (QWidget* page = widget; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    // The box has closed: its window becomes the active one again. The reason
    // is the one that exit actions ignore, as for switching windows.
    widget->window()->activateWindow();
    widget->setFocus(Qt::ActiveWindowFocusReason);
}
