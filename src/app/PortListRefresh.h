#pragma once

#include "PortTools.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class PortComboBox;
class QThread;

// Keeps the port field's list as the system's list of serial ports is now:
// read again whenever the list is opened, and by a light poll while no
// exchange runs. A refresh never changes the field's text: a typed name stays,
// and a chosen port stays chosen while it is listed. A port that appears while
// the field is empty is chosen. Each entry carries what the system knows of
// its port as its tooltip; its text is the bare name. The port that last
// programmed or read a module is kept in the program's settings and chosen by
// the first fill when it is listed then (in place of the first port).
class PortListRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 1500;

    // idle says whether no exchange runs; the poll skips its turn otherwise.
    PortListRefresh(PortComboBox* field, std::function<bool()> idle, QObject* parent = nullptr);
    // Waits for a question still asked in the background.
    ~PortListRefresh() override;

    // Reads the ports and their details again and puts them into the list.
    void refresh();
    // The same, with the system asked on a thread of its own once the field
    // has been painted for the first time, so that the window is shown
    // without waiting for it; the list is filled once the system has
    // answered. A port the user typed or chose in the meantime stays, and a
    // field the user emptied stays empty. The sources of the ports are those
    // set when this is called.
    void refreshInBackground();
    // Whether the background question is still unanswered (or not yet asked).
    bool answerPending() const { return m_waitingForPaint || m_asking; }
    // How long the question waits at most for the field's first paint.
    static constexpr int FirstPaintWaitMs = 500;

    // The poll's turn: reads the names only, and refreshes when they changed.
    void poll();

    QTimer& pollTimer() { return m_timer; }

    // Keeps the port for the program's next start: one that has just
    // programmed or read a module.
    static void remember(const QString& port);
    // The port kept, empty when none is.
    static QString remembered();

signals:
    // The list has been filled from the system's answer (changed or not).
    void filled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Starts the background question, once.
    void ask();
    void takeAnswer(const QList<SerialPortDetails>& ports);
    // chooseNew: an empty field takes the first port that was not listed before.
    void fill(const QList<SerialPortDetails>& ports, bool chooseNew = true);
    QStringList listedNames() const;

    PortComboBox* m_field;
    std::function<bool()> m_idle;
    QTimer m_timer;
    std::function<QList<SerialPortDetails>()> m_question;
    bool m_waitingForPaint = false;
    std::unique_ptr<QThread> m_asking;
    bool m_userChose = false;  // typed or picked while the answer was pending
    // The port kept from an earlier start, until the first fill.
    QString m_rememberedAtStart;
};
