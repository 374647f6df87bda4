#pragma once

#include "ProgrammingSequence.h"

#include <QObject>

// The two lasting choices of the menu "Moduł" for every programming run of
// the window and of a series: a copy of the module before, and the check
// after. Kept in the program's settings.
class ProgrammingChecks : public QObject {
    Q_OBJECT
public:
    explicit ProgrammingChecks(QObject* parent = nullptr);

    bool verify() const { return m_verify; }
    bool backup() const { return m_backup; }
    void setVerify(bool on);
    void setBackup(bool on);

    // A run's plan as the choices say (the copies go to the program's folder).
    ProgrammingSequence::Plan plan(const TUserDirectory& users) const;

signals:
    void changed();

private:
    void store(bool& choice, const QString& key, bool on);

    bool m_verify = false;
    bool m_backup = false;
};
