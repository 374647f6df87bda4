#pragma once

#include "SettingsPair.h"

#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

class SettingsPages;
class SettingsModel;
class QWidget;
struct SettingEntry;

// Seeded random input of a user through the real controls of the settings
// pages, and what the tests of such input check after each action. The same
// seed gives the same actions, so a failure can be taken again by its seed.
//
// For a longer search by hand, the tests take:
//   RANDOM_INPUT_SEEDS=1-200 (or "7,19")  the seeds instead of their own
//   RANDOM_INPUT_ACTIONS=60               the actions of a round
//   RANDOM_INPUT_TRACE=1                  each action printed as it is taken
//                                          (for a crash or a hang)

// The test's own seeds, or those RANDOM_INPUT_SEEDS gives.
QList<quint32> RandomInputSeeds(const QList<quint32>& own);
// A data row for each of those seeds (column "seed"), named after the seed
// and the settings its round opens.
void AddRandomInputRows(const QList<quint32>& own);
// The test's own count of actions, or the one RANDOM_INPUT_ACTIONS gives.
int RandomInputActions(int own);

// The settings a round opens, by the seed: the start-up settings, every
// switch on, every switch on with every field filled, in turn.
struct OpenedSettings {
    const char* name;
    SettingsPair settings;
};
OpenedSettings OpenedForSeed(quint32 seed);

// The warnings of the fields that check their text when they are left: the
// only boxes that input by keys and clicks on the pages may bring.
const QStringList& LeaveCheckTexts();

// One setting as a control of the pages shows it: the box of one bit, for a
// set of boxes.
struct ShownSetting {
    const SettingEntry* entry;
    std::uint8_t mask;
    QWidget* control;
};

// Every setting that a field, a number box or a check box of the pages shows;
// the keys of those that no such control shows go into `missing`.
QList<ShownSetting> ShownSettings(const SettingsPages* pages, QStringList& missing);

// The first setting whose control shows what the settings do not hold: what
// the control shows, put into the settings loaded afresh as the control
// itself puts it, changes bytes of the setting, or the control is enabled
// where the settings say it is not (or the other way). Empty when every
// control agrees. `holder` names the settings in the message. Which control
// is enabled follows `enabling` when given, else the settings loaded afresh:
// the rules of the CLIP boxes run against the state the boxes had before a
// load, so after a file is opened into a window that held other settings the
// window's own model tells it.
QString Disagreement(const QList<ShownSetting>& shown, const SettingsPair& settings, const QString& holder,
                     const SettingsModel* enabling = nullptr);

// What each control shows and whether it can be used, by control name: as
// the saved file holds it (the control's text stored and shown again, a
// number box's value clamped into its range), when `saved` is given; else
// exactly as shown.
QMap<QString, QString> ShownView(const QList<ShownSetting>& shown, const SettingsPair* saved);

// The first setting whose value differs between the two, by its key; empty
// when every setting holds the same value (the slots beyond a text's length
// do not count).
QString FirstDifferentSetting(const SettingsPair& a, const SettingsPair& b);

// Closes any modal window that comes up while it lives and keeps its class
// name; message boxes are answered by AnsweredBoxes before they show.
class DialogGuard {
public:
    DialogGuard();
    const QStringList& seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

// The random user: pages brought to the front by their tabs or Ctrl+Tab, the
// focus moved by clicks and Tab, characters typed, text edited and selected,
// number boxes stepped, boxes ticked, steps taken back and given again. The
// buttons of the pages are never clicked here. Every action goes into a
// numbered trail, printed with the seed when a round fails.
class RandomPageInput {
public:
    explicit RandomPageInput(SettingsPages* pages);

    // A new round from the seed, with an empty trail.
    void start(quint32 seed);
    quint32 seed() const { return m_seed; }

    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }

    // An action into the trail, numbered, with the name of the focused control.
    void note(const QString& action);
    // Something that came of an action (a box), into the trail unnumbered.
    void noteResult(const QString& what);
    // The seed and every action of the round.
    QString trail() const;
    bool hasTrail() const { return !m_actions.isEmpty(); }

    // One random action, then whatever waits for the focus to settle.
    void act();

    // A key to the focused widget (the main window when there is none).
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Characters as a user types them, and the focused widget given them.
    QString randomText(int maxLength);
    // Lets the actions that wait for the focus to settle (the checks of a
    // field left) run.
    static void settle();

    // The control of the pages that has the focus: a spin box's or a combo
    // box's own field counts as the box.
    QWidget* focusedControl() const;

private:
    enum class FocusKind {
        Outside,  // nothing of the pages, or a button
        Field,    // a one-line text field
        Note,     // a note of several lines
        Spin,
        Combo,
        Box,
    };
    FocusKind focusKind() const;
    QList<QWidget*> clickableControls() const;
    void clickTab();
    void clickControl();
    void typeText();
    void editKey();
    void selectAndType();
    void stepKey();
    QWidget* fieldWithLeaveCheck() const;
    void leaveShort();
    void tab(bool withCtrl);

    SettingsPages* m_pages;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    QStringList m_actions;
    int m_taken = 0;
    bool m_trace = false;
};
