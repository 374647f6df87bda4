#pragma once

#include "EventSetRules.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class SettingsModel;

// The modal dialog in which the notification set of one event is edited: which
// users get an SMS and which a CLIP ring. One instance is made at start-up and
// reused for every event; its controls are made when it first shows an event
// or is first shown, so that the program's start does not wait for them. It
// shows the boxes as the event set rules (EventSetRules.h) make them; its boxes
// are independent of each other.
class TFConfigWorkWeRe : public QDialog {
    Q_OBJECT

public:
    explicit TFConfigWorkWeRe(QWidget* parent = nullptr);

    static QString InputCaption(int n, int m);
    // Caption of a special source's event: outputs 1 and 2, tamper 3,
    // blocking 5; empty for the others.
    static QString SpecialCaption(int k, int m);

    // Opens on the event's notification set and the users as the model
    // holds them and, when OK closes the dialog, writes the byte the boxes
    // stand for into the model in one change. Returns whether OK closed it.
    bool EditEvent(SettingsModel& model, const SettingEntry& entry);
    // Shows the event's caption, the users and the boxes as an opening on
    // the byte does, without showing the dialog.
    void ShowEvent(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users);
    // The byte OK stores for the boxes as they stand.
    std::uint8_t StoredByte() const;

    void setVisible(bool visible) override;

private:
    // Makes the labels, the boxes and the buttons, unless they are made already.
    void ensureBuilt();
    void ShowBoxes();

    QLabel* m_clipHeader = nullptr;
    QLabel* m_user[4]{};
    QCheckBox* m_sms[4]{};
    QCheckBox* m_clip[4]{};
    const SettingEntry* m_entry = nullptr;
    EventBoxes m_shown;
};
