#pragma once

#include "SettingsPair.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;
class QWidget;
class SettingsHistory;

// The name of a step that changes the settings from before to after: the
// caption of the first setting, in the window's order, whose value differs,
// with its group and event where the caption alone does not tell which
// ("nr centrum sms", "tel. (Użytkownik 2)"). Empty when no value differs.
QString ChangedSettingName(const SettingsPair& before, const SettingsPair& after);

// Turns the user's edits of the settings pages into steps of the history,
// one per edit once it is taken in: when the focus leaves a control of the
// pages, after a click or a key on a button or a combo box of the pages (its
// list included), and when one of the event dialogs closes. Each time it
// compares the settings as the window shows them with those of the last step
// and records a step when they differ. It knows the pages only as a widget
// and keeps no control of them, so pages built later are watched alike.
//
// Ctrl+Z and the redo keys stay with a text field of the pages while the
// field has typing of its own to take back; otherwise they reach the history.
class EditWatch : public QObject {
    Q_OBJECT

public:
    using ShownFunction = std::function<SettingsPair()>;

    // window: the window of the pages (closing it takes in the last edit).
    // rebase() gives it the first settings once the pages hold them.
    EditWatch(QWidget* pages, QWidget* window, ShownFunction shown, SettingsHistory& history,
              QObject* parent = nullptr);
    ~EditWatch() override;

    // The settings shown now become the last step's, without a step (after
    // the window has shown settings of its own choice).
    void rebase();
    // An edit not yet recorded becomes a step now; returns the settings shown.
    const SettingsPair& flush();
    // The settings as the last step left them.
    const SettingsPair& last() const { return m_last; }
    // The window replaced its settings (a file opened, the module read): one
    // step from before to what it shows now, unless nothing changed.
    void replaced(const QString& name, const SettingsPair& before);

    // The dialog edits the settings: its closing takes in what it did.
    void watchDialog(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool insidePages(const QObject* object) const;
    bool leavesShortcutToHistory(QObject* receiver, QEvent* event) const;
    void checkLater();

    QWidget* m_pages;
    QWidget* m_window;
    ShownFunction m_shown;
    SettingsHistory& m_history;
    SettingsPair m_last;
    bool m_checkQueued = false;
};
