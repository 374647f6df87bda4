#pragma once

#include "LazyPage.h"
#include "SettingBinders.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinEdit;

// The page "Wyjścia": for each of the two outputs whether it can be switched
// by SMS and with which two-character codes, whether it switches itself off
// after a time, and the SMS confirming that it was switched, with its
// recipients. The confirmation buttons lie in the group "GroupBox11".
class OutputsPage : public LazyPage {
    Q_OBJECT
public:
    static constexpr int OutputCount = 2;

    // openEvent opens the dialog of an event's set when its button is clicked.
    OutputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent = nullptr);

    // The two-character check of a code edit when the focus leaves it.
    void EZalWy1Exit(QLineEdit* sender);

    // Bits 0..3 of the option flags: SMS switching of outputs 1 and 2, then
    // timed switching off of outputs 1 and 2.
    QCheckBox* FlagBox(int bit);
    QLineEdit* OnCodeEdit(int o);
    QLineEdit* OffCodeEdit(int o);
    SpinEdit* OffTimeBox(int o);
    QLineEdit* SmsTextEdit(int o, int m);

protected:
    void build() override;

private:
    struct OutputControls {
        QLabel* onCodeLabel;
        QLineEdit* onCode;
        QLabel* offCodeLabel;
        QLineEdit* offCode;
        QLabel* offTimeLabel;
        SpinEdit* offTime;
        QLabel* offTimeUnit;
    };

    QGroupBox* MakeOutputGroup(int o);
    QGroupBox* MakeConfirmationGroup();

    EventDialogOpener m_openEvent;
    QCheckBox* m_flag[4] = {};
    OutputControls m_output[OutputCount] = {};
    QPushButton* m_confirmation[OutputCount][2] = {};
    QLineEdit* m_smsText[OutputCount][2] = {};
};
