#pragma once

#include <QAbstractSpinBox>

// A numeric box with up and down arrows that behaves as the settings pages
// expect: value() reads the text (a text that is not a number reads as the
// minimum), setValue() clamps into the range, and when the focus leaves an
// out-of-range number is clamped while an empty text stays empty. Only digits
// can be typed, at most maxChars of them. The box keeps no typing steps of its
// own: Ctrl+Z and the redo keys are left to the window it stands in, and its
// right-click menu offers no "Undo" or "Redo".
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, int maxChars, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int maxChars() const { return maxChars_; }

    // Puts a text into the box as it stands, without checking or clamping it.
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // The text in the box changed, typed or set.
    void textChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void clampText();

    int minimum_;
    int maximum_;
    int maxChars_;
};
