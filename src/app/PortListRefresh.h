#pragma once

#include "PortTools.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class PortComboBox;

// Keeps the port field's list as the system's list of serial ports is now:
// read again whenever the list is opened, and by a light poll while no
// exchange runs. A refresh never changes the field's text: a typed name stays,
// and a chosen port stays chosen while it is listed. A port that appears while
// the field is empty is chosen. Each entry carries what the system knows of
// its port as its tooltip; its text is the bare name.
class PortListRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 1500;

    // idle says whether no exchange runs; the poll skips its turn otherwise.
    PortListRefresh(PortComboBox* field, std::function<bool()> idle, QObject* parent = nullptr);

    // Reads the ports and their details again and puts them into the list.
    void refresh();
    // The poll's turn: reads the names only, and refreshes when they changed.
    void poll();

    QTimer& pollTimer() { return m_timer; }

private:
    void fill(const QList<SerialPortDetails>& ports);
    QStringList listedNames() const;

    PortComboBox* m_field;
    std::function<bool()> m_idle;
    QTimer m_timer;
};
