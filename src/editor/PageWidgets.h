#pragma once

#include "SettingBinders.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SettingsModel;
struct SettingEntry;

// Small builders shared by the inputs, special inputs and outputs pages.

// A dialog button of 73 x 17 pixels (higher when the font needs it).
QPushButton* MakeEventButton(QWidget* parent, const QString& name, const QString& caption);

// An SMS-text edit of the given width that takes at most maxChars typed
// characters; maxChars 0 means no limit.
QLineEdit* MakeSmsTextEdit(QWidget* parent, const QString& name, int width, int maxChars, const QString& accessibleName);

// The controls of one event's row, each tied to its setting: the reaction and
// notification buttons and the SMS-text edit of the given width, named for
// assistive tools after the row ("Wejscie 3: Treść wiadomości SMS na załączenie").
struct EventRowControls {
    QPushButton* reaction;
    QPushButton* notification;
    QLineEdit* smsText;
};
EventRowControls MakeEventRow(QWidget* parent, SettingsModel& model, const EventDialogOpener& openEvent,
                              const SettingEntry& reaction, const SettingEntry& notification,
                              const QString& notificationCaption, const SettingEntry& smsText, int textWidth,
                              const QString& rowName);

// A column heading, wrapped and centred.
QLabel* MakeHeading(QWidget* parent, const QString& text, int width);

// A horizontal separator line.
QFrame* MakeSeparator(QWidget* parent);
