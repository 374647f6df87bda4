#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The page "Wejścia specjalne": the tamper input (source 3) and the blocking
// input (source 5), each with its reaction and notification buttons and its
// two SMS texts. The buttons lie directly on the page, which is named
// "TabSheet4". Sources 4 and 6 have no row: their SMS texts are kept in
// hidden edits without a length limit, so that they travel through a load and
// a store unchanged.
class SpecialInputsPage : public QWidget {
    Q_OBJECT

public:
    explicit SpecialInputsPage(QWidget* parent = nullptr);

    // k is 3 or 5.
    QPushButton* ReactionButton(int k, int m) const;
    QPushButton* NotificationButton(int k, int m) const;
    // k is 3, 4, 5 or 6.
    QLineEdit* SmsTextEdit(int k, int m) const { return m_smsText[k - 3][m - 1]; }

private:
    QPushButton* m_reactionButton[2][2];
    QPushButton* m_notificationButton[2][2];
    QLineEdit* m_smsText[4][2];
};
