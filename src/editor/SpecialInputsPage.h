#pragma once

#include "LazyPage.h"
#include "SettingBinders.h"

class QLineEdit;
class QPushButton;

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

    // k is 3 or 5.
    QPushButton* ReactionButton(int k, int m);
    QPushButton* NotificationButton(int k, int m);
    // k is 3, 4, 5 or 6.
    QLineEdit* SmsTextEdit(int k, int m);

protected:
    void build() override;

private:
    EventDialogOpener m_openEvent;
    QPushButton* m_reactionButton[2][2] = {};
    QPushButton* m_notificationButton[2][2] = {};
    QLineEdit* m_smsText[4][2] = {};
};
