#include "PageWidgets.h"

#include "TypingLimit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

QPushButton* MakeEventButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(std::max(73, button->sizeHint().width()), std::max(17, button->fontMetrics().height() + 4));
    return button;
}

QLineEdit* MakeSmsTextEdit(QWidget* parent, const QString& name, int width, int maxChars, const QString& accessibleName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    edit->setAccessibleName(accessibleName);
    if (maxChars > 0)
        LimitTyping(edit, maxChars);
    return edit;
}

QLabel* MakeHeading(QWidget* parent, const QString& text, int width)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    return label;
}

QFrame* MakeSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
