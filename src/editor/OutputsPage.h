#pragma once

#include "ConfigRecord.h"

#include <QWidget>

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
class OutputsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int OutputCount = 2;

    explicit OutputsPage(QWidget* parent = nullptr);

    // The enabling rules, run whenever a box's state changes (by a click or
    // from code) and after every load.
    void ChBFlags_0Click() { SmsSwitchingRule(1); }
    void ChBFlags_1Click() { SmsSwitchingRule(2); }
    void ChBFlags_2Click() { TimedOffRule(1); }
    void ChBFlags_3Click() { TimedOffRule(2); }

    // The two-character check of a code edit when the focus leaves it.
    void EZalWy1Exit(QLineEdit* sender);

    void LoadOutputs(const TConfigRecord& config);
    void StoreOutputs(TConfigRecord& config) const;

    // Bits 0..3 of the option flags: SMS switching of outputs 1 and 2, then
    // timed switching off of outputs 1 and 2.
    QCheckBox* FlagBox(int bit) const { return m_flag[bit]; }
    QLineEdit* OnCodeEdit(int o) const { return m_output[o - 1].onCode; }
    QLineEdit* OffCodeEdit(int o) const { return m_output[o - 1].offCode; }
    SpinEdit* OffTimeBox(int o) const { return m_output[o - 1].offTime; }
    QPushButton* ConfirmationButton(int o, int m) const { return m_confirmation[o - 1][m - 1]; }
    QLineEdit* SmsTextEdit(int o, int m) const { return m_smsText[o - 1][m - 1]; }
    QGroupBox* ConfirmationGroup() const { return m_confirmationGroup; }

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
    void SmsSwitchingRule(int o);
    void TimedOffRule(int o);

    QCheckBox* m_flag[4];
    OutputControls m_output[OutputCount];
    QGroupBox* m_confirmationGroup;
    QPushButton* m_confirmation[OutputCount][2];
    QLineEdit* m_smsText[OutputCount][2];
};
