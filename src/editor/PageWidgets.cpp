/*
 * Small widget builders for the settings pages; MakeEventRow combines the button and edit builders
 * into one event row and binds each control to its setting.
 */
#include "PageWidgets.h"

#include "SettingsCatalog.h"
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
    // Example: with a 16-pixel font and a 60-pixel size hint, the button is 73 by 20 pixels.
    button->setFixedSize(std::max(73, button->sizeHint().width()), std::max(17, button->fontMetrics().height() + 4));
    return button;
}

QLineEdit* MakeSmsTextEdit(QWidget* parent, const QString& name, int width, int maxChars, const QString& accessibleName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    edit->setAccessibleName(accessibleName);
    // A maxChars of zero or less leaves typing unlimited.
    if (maxChars > 0)
        LimitTyping(edit, maxChars);
    return edit;
}

EventRowControls MakeEventRow(QWidget* parent, SettingsModel& model, const EventDialogOpener& openEvent,
                              const SettingEntry& reaction, const SettingEntry& notification,
                              const QString& notificationCaption, const SettingEntry& smsText, int textWidth,
                              const QString& rowName)
{
    // The notification button shows the caption passed in, not its setting's event text; the SMS
    // edit's accessible name joins the row name, the caption and the event.
    EventRowControls row{
        MakeEventButton(parent, reaction.control, reaction.event),
        MakeEventButton(parent, notification.control, notificationCaption),
        MakeSmsTextEdit(parent, smsText.control, textWidth, smsText.typingLimit,
                        rowName + QStringLiteral(": ") + smsText.caption + u' ' + smsText.event),
    };
    // Both buttons share the one opener and differ only in the setting each is bound with.
    BindEventButton(row.reaction, reaction, openEvent);
    BindEventButton(row.notification, notification, openEvent);
    BindLineEdit(row.smsText, model, smsText);
    return row;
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
