#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// What a message box would have shown, and the button it was answered with.
struct ShownBox {
    QString caption;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

// The one way to answer the program's message boxes (warnings, errors,
// notices) in a test. While an AnsweredBoxes lives, no box is shown: each is
// kept here as it would have been shown and answered at once, with the next
// answer set by setNextAnswer or, when none is left, with the box's default
// button (its only button, OK, for every box of the program), or with the
// one `choose` picks from the box's buttons when it is set. The newest
// AnsweredBoxes answers; the one before takes over again when it ends.
//
//     AnsweredBoxes boxes;
//     QTest::keyClick(pin, Qt::Key_Return);
//     QCOMPARE(boxes.texts(), QStringList{"Kod pin musi mieć 4 znaki."});
class AnsweredBoxes {
public:
    AnsweredBoxes();
    ~AnsweredBoxes();
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    // The answer for the next box not yet answered; answers queue up.
    void setNextAnswer(QMessageBox::StandardButton answer);

    const QList<ShownBox>& shown() const { return m_shown; }
    QStringList texts() const;
    QStringList captions() const;
    int count() const { return int(m_shown.size()); }
    bool isEmpty() const { return m_shown.isEmpty(); }
    // The last box shown; a test that expects one checks count() first.
    const ShownBox& last() const { return m_shown.last(); }

    // Called with every box as it is answered.
    std::function<void(const ShownBox&)> onShown;
    // Picks the answer from the box's buttons when no answer is queued (a
    // random user); unset, the default button answers.
    std::function<QMessageBox::StandardButton(QMessageBox::StandardButtons)> choose;

private:
    QMessageBox::StandardButton answer(const QMessageBox& box);

    QList<QMessageBox::StandardButton> m_answers;
    QList<ShownBox> m_shown;
};
