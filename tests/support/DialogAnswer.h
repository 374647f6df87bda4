#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

// The one way to answer a modal dialog of the program (the reaction and
// notification dialogs, the about box) in a test: waits, polling from the
// event loop, for a visible modal window of type T and hands it to the
// action, which works its controls and closes it. Answers once; stops when it
// goes out of scope or after about five seconds, so a test can also check
// that no such window came up. Message boxes are answered by AnsweredBoxes.
template <typename T = QWidget>
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(T*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            const bool up = window && window->isVisible();
            if (!up && ++m_polls <= 500)
                return;
            m_timer.stop();
            if (up) {
                m_answered = true;
                m_action(window);
            }
        });
        m_timer.start();
    }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    bool answered() const { return m_answered; }

private:
    std::function<void(T*)> m_action;
    QTimer m_timer;
    int m_polls = 0;
    bool m_answered = false;
};

// The one way to answer a file dialog: types the path into the dialog's name
// field, as a user would, and accepts it through the dialog's own check; an
// empty path cancels. The path that the dialog proposed when it opened (its
// folder and the name in its name field; empty when the field was empty) is
// kept in proposed.
struct FileDialogAnswer : DialogAnswer<QFileDialog> {
    explicit FileDialogAnswer(const QString& path, QString* proposed = nullptr)
        : DialogAnswer<QFileDialog>([path, proposed](QFileDialog* dialog) {
              // A dialog made a moment ago may still be filling in its proposal
              // from the folder it lists: let it finish before reading or typing.
              QApplication::processEvents();
              auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              if (proposed)
                  *proposed = name && !name->text().isEmpty() ? dialog->directory().filePath(name->text()) : QString();
              if (path.isEmpty()) {
                  dialog->reject();
              } else {
                  name->setText(path);
                  static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept checks the name
              }
          })
    {
    }
};
