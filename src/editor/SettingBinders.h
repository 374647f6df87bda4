#pragma once

#include <QList>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class SettingsModel;
class SpinEdit;
struct SettingEntry;

// Every control of the pages is tied to its setting in the model by one of
// these, one for each kind of control. A bound control shows the model's
// value when it is bound, after every load and whenever a rule changes the
// setting; what the user does in it goes into the model at once; and it is
// enabled, with the companions given (its labels), as the model says. The
// tie lives as long as the control.

// A text or code field.
void BindLineEdit(QLineEdit* edit, SettingsModel& model, const SettingEntry& entry,
                  const QList<QWidget*>& companions = {});
// A note of several lines.
void BindNoteEdit(QPlainTextEdit* edit, SettingsModel& model, const SettingEntry& entry);
// A number box.
void BindSpin(SpinEdit* spin, SettingsModel& model, const SettingEntry& entry, const QList<QWidget*>& companions = {});
// A check box standing for one bit of a flag or of a set.
void BindCheckBox(QCheckBox* box, SettingsModel& model, const SettingEntry& entry, std::uint8_t mask);

// A button that opens the dialog of an event's set: a click hands the entry
// of the set to `open`.
using EventDialogOpener = std::function<void(const SettingEntry&)>;
void BindEventButton(QPushButton* button, const SettingEntry& entry, const EventDialogOpener& open);

// The control of the pages under root bound to the setting (to the bit of
// the mask, for a box of a set; an event button for a dialog's set), or nullptr.
QWidget* BoundControl(const QWidget* root, const SettingEntry& entry, std::uint8_t mask);
