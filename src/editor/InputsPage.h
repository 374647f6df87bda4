#pragma once

#include "LazyPage.h"
#include "SettingBinders.h"

// The page "Wejścia": for each of the eight inputs its reaction time, its lock
// after a reaction, the buttons of the reaction and notification dialogs and
// the SMS texts of both events. The rows lie in a scrollable area whose inner
// widget, the buttons' container, is named "ScrollBox1".
class InputsPage : public LazyPage {
    Q_OBJECT
public:
    static constexpr int InputCount = 8;

    // openEvent opens the dialog of an event's set when its button is clicked.
    InputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent = nullptr);

protected:
    void build() override;

private:
    EventDialogOpener m_openEvent;
};
