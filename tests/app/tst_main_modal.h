#pragma once

// Answers the modal windows that a command opens, from inside their event loop.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// Waits, polling from the event loop, for a visible modal window of type T and
// hands it to answer. Gives up after about five seconds, so a command that
// opens nothing does not leave the poll behind for the next one.
template <typename T>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T*)> answer)
        : m_state(std::make_shared<State>())
    {
        auto state = m_state;
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, state, answer] {
            auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            if ((window && window->isVisible()) || ++state->polls > 500) {
                timer->stop();
                timer->deleteLater();
                if (window && window->isVisible()) {
                    state->answered = true;
                    answer(window);
                }
            }
        });
        timer->start();
    }
    bool answered() const { return m_state->answered; }

private:
    struct State {
        int polls = 0;
        bool answered = false;
    };
    std::shared_ptr<State> m_state;
};

// Chooses the file in a file dialog and accepts it; an empty path cancels.
// The path that the dialog proposed when it opened (its folder and the name in
// its name field; empty when the field was empty) is kept in proposed.
struct FileDialogAnswer : ModalAnswer<QFileDialog> {
    explicit FileDialogAnswer(const QString& path, QString* proposed = nullptr)
        : ModalAnswer<QFileDialog>([path, proposed](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (proposed) {
                *proposed = name && !name->text().isEmpty() ? dialog->directory().filePath(name->text()) : QString();
            }
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                // A dialog made a moment ago may still be filling in its
                // proposal; let it finish, then type over it, as a user would.
                QApplication::processEvents();
                name->setText(path);
                static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept checks the name
            }
        })
    {
    }
};

// Notes the caption and text of a message box and closes it.
struct MessageBoxAnswer : ModalAnswer<QMessageBox> {
    QString* caption;
    QString* text;
    MessageBoxAnswer(QString* caption, QString* text)
        : ModalAnswer<QMessageBox>([caption, text](QMessageBox* box) {
            *caption = box->windowTitle();
            *text = box->text();
            box->accept();
        })
        , caption(caption)
        , text(text)
    {
    }
};
