#include "TypingLimit.h"

#include <QLineEdit>
#include <QObject>

#include <algorithm>

namespace {

class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* edit, int maxChars) : QObject(edit), edit_(edit), maxChars_(maxChars), last_(edit->text())
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] {
            // Read the edit itself: a cut made while the user's change is being
            // reported is followed by a late signal that still carries the uncut text.
            last_ = edit_->text();
        });
        QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { cut(text); });
    }

    void setMaxChars(int maxChars) { maxChars_ = maxChars; }

private:
    // Called after the user's change and before textChanged updates last_.
    void cut(const QString& text)
    {
        const qsizetype allowed = std::max<qsizetype>(maxChars_, last_.size());
        if (text.size() <= allowed)
            return;
        // The characters just typed or pasted end at the caret: drop the excess of them.
        const qsizetype excess = text.size() - allowed;
        const int caret = edit_->cursorPosition();
        const qsizetype from = std::max<qsizetype>(0, caret - excess);
        QString kept = text;
        kept.remove(from, caret - from);
        if (kept.size() > allowed)  // caret not at the end of the insertion: cut the tail
            kept.truncate(allowed);
        edit_->setText(kept);
        edit_->setCursorPosition(static_cast<int>(from));
    }

    QLineEdit* edit_;
    int maxChars_;
    QString last_;
};

}  // namespace

void LimitTyping(QLineEdit* edit, int maxChars)
{
    for (QObject* child : edit->children()) {
        if (auto* existing = dynamic_cast<TypingLimit*>(child)) {
            existing->setMaxChars(maxChars);
            return;
        }
    }
    new TypingLimit(edit, maxChars);
}
