#pragma once

#include "LazyPage.h"
#include "SettingBinders.h"

// The page "Wejścia specjalne": the tamper input (source 3) and the blocking
// input (source 5), each with its reaction and notification buttons and its
// two SMS texts. The buttons lie directly on the page, which is named
// "TabSheet4". Sources 4 and 6 have no row: their SMS texts are kept in
// hidden edits without a length limit, so that they travel through a load and
// a store unchanged.
class SpecialInputsPage : public LazyPage {
    Q_OBJECT

public:
    // openEvent opens the dialog of an event's set when its button is clicked.
    SpecialInputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent = nullptr);

protected:
    void build() override;

private:
    EventDialogOpener m_openEvent;
};
