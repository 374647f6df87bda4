#pragma once

#include "EventSetRules.h"

#include <QDialog>

#include <array>
#include <utility>

class QCheckBox;
class SettingsModel;

// The modal dialog in which the reaction set of one event is edited: what the
// module does when an input, the tamper input or the blocking input switches
// on or off. One instance is made at start-up and reused for every event; its
// controls are made when it first shows an event or is first shown, so that
// the program's start does not wait for them. It shows the boxes as the event
// set rules (EventSetRules.h) make them.
class TFconfigNumberWeRe : public QDialog {
    Q_OBJECT

public:
    explicit TFconfigNumberWeRe(QWidget* parent = nullptr);

    // Window captions of the two families of events.
    static QString InputCaption(int n, int m);
    // Empty for a source that has no reaction buttons (only 3 and 5 have).
    static QString SpecialCaption(int k, int m);

    // Opens on the event's reaction set as the model holds it and, when OK
    // closes the dialog, writes the byte the boxes stand for into the model
    // in one change. Returns whether OK closed it.
    bool EditEvent(SettingsModel& model, const SettingEntry& entry);
    // Shows the event's caption and boxes as an opening on the byte does,
    // without showing the dialog.
    void ShowEvent(const SettingEntry& entry, std::uint8_t byte);
    // The byte OK stores for the boxes as they stand.
    std::uint8_t StoredByte() const;

    void setVisible(bool visible) override;

private:
    // Makes the boxes and the buttons, unless they are made already.
    void ensureBuilt();
    void BoxClicked(std::uint8_t mask);
    void ShowBoxes();

    // Each box with the bit it stands for.
    std::array<std::pair<QCheckBox*, std::uint8_t>, 8> m_boxes{};
    const SettingEntry* m_entry = nullptr;
    EventBoxes m_shown;
};
