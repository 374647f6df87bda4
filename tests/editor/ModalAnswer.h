#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal window once it is up: the action gets the window and
// must close it. It polls rather than fires once, so that a window opened
// after some other work is still found; it stops when it goes out of scope, so
// a test can also check that no modal window came up at all.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_seen)
                return;
            m_seen = true;
            m_timer.stop();
            m_action(modal);
        });
        m_timer.start();
    }

    bool seen() const { return m_seen; }

private:
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};
