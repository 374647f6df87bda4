#pragma once

#include "ConfigRecord.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class SpinEdit;

// The page "Wejścia": for each of the eight inputs its reaction time, its lock
// after a reaction, the buttons of the reaction and notification dialogs and
// the SMS texts of both events. The rows lie in a scrollable area whose inner
// widget, the buttons' container, is named "ScrollBox1".
class InputsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int InputCount = 8;

    explicit InputsPage(QWidget* parent = nullptr);

    SpinEdit* ReactionTimeBox(int n) const { return m_reactionTime[n - 1]; }
    SpinEdit* LockTimeBox(int n) const { return m_lockTime[n - 1]; }
    QPushButton* ReactionButton(int n, int m) const { return m_reactionButton[n - 1][m - 1]; }
    QPushButton* NotificationButton(int n, int m) const { return m_notificationButton[n - 1][m - 1]; }
    QLineEdit* SmsTextEdit(int n, int m) const { return m_smsText[n - 1][m - 1]; }

    void LoadReactionTimes(const TConfigRecord& config);
    void StoreReactionTimes(TConfigRecord& config) const;
    void LoadLockTimes(const TConfigRecord& config);
    void StoreLockTimes(TConfigRecord& config) const;

private:
    SpinEdit* m_reactionTime[InputCount];
    SpinEdit* m_lockTime[InputCount];
    QPushButton* m_reactionButton[InputCount][2];
    QPushButton* m_notificationButton[InputCount][2];
    QLineEdit* m_smsText[InputCount][2];
};
