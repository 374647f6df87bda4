/*
 * Lets a handler see, and possibly swallow, each single-character key press before the widget
 * does, through an event filter that the widget owns; MoveFocusOn sends the widget a synthetic Tab
 * press, which the filter always lets through.
 */
#include "KeyPressHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class KeyPressFilter : public QObject {
public:
    // Parented to the widget, so the filter lives exactly as long as the widget does.
    KeyPressFilter(QWidget* widget, std::function<void(QChar&)> handler)
        : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Tab belongs to the focus movement, as on a dialog, and never reaches the handler.
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
            return false;
        const QString text = keyEvent->text();
        if (text.size() != 1)
            return false;
        QChar key = text.at(0);
        handler_(key);
        // Only a null key stops the event; any other value the handler leaves lets the original
        // press through unchanged.
        return key.isNull();
    }

private:
    std::function<void(QChar&)> handler_;
};

}  // namespace

void OnKeyPress(QWidget* widget, std::function<void(QChar& key)> handler)
{
    new KeyPressFilter(widget, std::move(handler));
}

void MoveFocusOn(QWidget* widget)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(widget, &tab);
}
