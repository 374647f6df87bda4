#pragma once

#include "ConfigRecord.h"

#include <QTabWidget>

class BasicPage;
class SettingsModel;
class TFConfigWorkWeRe;
class TFconfigNumberWeRe;
struct SettingEntry;

// The five settings pages in their tabs, views of the settings model: each
// control shows and edits its setting in the model, and a page's controls are
// made when the page is first shown. The reaction and notification buttons
// open the two dialogs, which edit the set of the button's event.
class SettingsPages : public QTabWidget {
    Q_OBJECT

public:
    explicit SettingsPages(SettingsModel& model, QWidget* parent = nullptr);

    BasicPage* basicPage() const { return m_basic; }

    // The dialogs are made after the main window and handed over here; until
    // then the dialog buttons do nothing.
    void setDialogs(TFconfigNumberWeRe* reactionDialog, TFConfigWorkWeRe* notificationDialog);

    // Brings the page of the setting to the front and puts the focus on its
    // control (the box of the bit of the mask, for a set of boxes).
    void Reveal(const SettingEntry& entry, std::uint8_t mask);

    // Opens the dialog of the event set of the entry (a reaction or a
    // notification set) and, when it is closed with OK, puts the set into the model.
    void OpenEventDialog(const SettingEntry& entry);

private:
    void UseFocusTakingTabs();

    SettingsModel& m_model;
    BasicPage* m_basic;
    TFconfigNumberWeRe* m_reactionDialog = nullptr;
    TFConfigWorkWeRe* m_notificationDialog = nullptr;
};
