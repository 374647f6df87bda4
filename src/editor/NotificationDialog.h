#pragma once

#include "EventSets.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The modal dialog in which the notification set of one event is edited: which
// users get an SMS and which a CLIP ring. One instance is made at start-up and
// reused for every event. Its boxes are independent of each other.
class TFConfigWorkWeRe : public QDialog {
    Q_OBJECT

public:
    explicit TFConfigWorkWeRe(QWidget* parent = nullptr);

    static QString InputCaption(int n, int m);
    // Caption of a special source's event: outputs 1 and 2, tamper 3,
    // blocking 5; empty for the others.
    static QString SpecialCaption(int k, int m);

    // Shows or hides the CLIP column (its header and the four CLIP boxes).
    void ShowClipColumn(bool visible);
    // Ticks the eight boxes from the set.
    void LoadNotificationSet(TNotificationSet set);
    // Names user u (1..4) and offers the user's boxes only when the user has a
    // number: a user without one gets both boxes disabled and unticked.
    void ShowUser(int u, const QString& name, const QString& number);
    // The set the ticked boxes stand for, hidden boxes included.
    TNotificationSet ComposedNotificationSet() const;
    // Shows the dialog modally (the set must be loaded and the users shown
    // first) and, when it is closed with OK, writes the new set. Returns
    // whether OK closed it.
    bool EditNotificationSet(TNotificationSet& set);

    QCheckBox* SmsBox(int u) const { return m_sms[u - 1]; }
    QCheckBox* ClipBox(int u) const { return m_clip[u - 1]; }
    QLabel* UserLabel(int u) const { return m_user[u - 1]; }

    QLabel* Label5;
    QLabel* Label6;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QLabel* m_user[4];
    QCheckBox* m_sms[4];
    QCheckBox* m_clip[4];
};
