// A seeded random search of the main window's work with the module, against
// the module simulator on a pseudo-terminal. From a fixed seed a shown window
// goes through a random sequence of: a few edits through the real controls of
// the pages, "programuj", "Odczyt ustawień.", "Porównaj z modułem" and
// "Zapisz kopię modułu ..." (by click and by keys: the buttons reached by Tab
// from the port field, the menu "Moduł" opened by Alt+M), the check marks of
// that menu set, every box answered with one of its own buttons at random.
// Before each module action the module is drawn anew: its fault, its pacing
// and delays, what its memory holds, and now and then the port pulled away
// (the module stopped in the middle of the action, or a port name that is
// gone, that cannot be opened, or none). After each action:
//  - it ends within a generous bound (else it counts as hung);
//  - exactly one end: the end the window's line reports, told by the last
//    line of the information list or a box, and nothing more comes after it;
//    no box or dialog is left open, and the buttons and the menu work again;
//  - success only when it is true: the module holds what the window sends
//    (the program's own encoder of the window's settings), the window shows
//    what the module held, "the same" only over the same settings, the copy
//    holds the module's settings;
//  - what fails or only reads leaves the window as it was: the same settings,
//    the same file name, the same unsaved mark, the same history;
//  - a module that works does its action.
// At the end "Zapisz jako ..." writes what the window shows. A failure prints
// the seed, every action and every module drawn.
//
// For a longer search by hand:
//   RANDOM_INPUT_SEEDS=1-200 RANDOM_INPUT_ACTIONS=40 ./tst_random_module_work
// and RANDOM_INPUT_TRACE=1 prints each action as it is taken.
#include "AnsweredBoxes.h"
#include "ComparisonDialog.h"
#include "DialogAnswer.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "MainWindowUnderTest.h"
#include "ModuleCommands.h"
#include "ModuleLine.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "ModuleSimulator.h"
#include "RandomPageInput.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SimulatorDescription.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowInFolder.h"
#include "WireFormat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>

using Fault = SimulatorOptions::Fault;

namespace {

// Short, so that the faults that end by the time-out cost little; long
// against the delays drawn for a module that answers in time.
constexpr int ReplyTimeoutMs = 500;
// Beyond this an action counts as hung: every time-out of a run with the copy
// before and the check after, and the write time-out of a frame to a module
// that stopped reading.
constexpr int HungAfterMs = 30000;
constexpr int DefaultActions = 14;

// How the port is taken away from the action.
enum class Pull {
    None,
    StopMidway,  // the module stopped a while after the action starts
    GonePort,    // the port field names a port that is gone
};

// One module as drawn before an action.
struct ModuleDraw {
    SimulatorOptions options;
    QByteArray memory;
    Pull pull = Pull::None;
    int pullAfterMs = 0;
    const char* memoryKind = "";

    // A module that answers every command in time, with the port in place:
    // each action on it must do its work.
    bool works() const
    {
        const SimulatorOptions& o = options;
        return o.fault == Fault::None && pull == Pull::None && o.replyDelayMs < ReplyTimeoutMs / 4
               && o.splitGapMs < ReplyTimeoutMs / 4 && o.readBackLength == ModuleSimulator::ReadBackBytes
               && o.readBackFlood == 0 && o.corruptAddress < 0 && !o.ignoreReadBack
               && (o.chunkSize == 0 || o.chunkSize >= 8);
    }

    QString describe() const
    {
        const QString pulled = pull == Pull::None       ? QStringLiteral("none")
                               : pull == Pull::GonePort ? QStringLiteral("port gone")
                                                        : QStringLiteral("stopped after %1 ms").arg(pullAfterMs);
        return QStringLiteral("module: %1, memory %2, pulled %3").arg(DescribeSimulator(options), QLatin1String(memoryKind), pulled);
    }
};

// The image a read of this memory brings: its first 1700 bytes, the rest zero.
TModuleImage ImageOfMemory(const QByteArray& memory)
{
    TModuleImage image{};
    std::memcpy(image.data(), memory.constData(), size_t(Wire::ReadBackImageBytes));
    return image;
}

// What the window holds beside its settings' values, which an action that
// only reads, or fails, must leave as it was.
struct WindowState {
    QByteArray config;
    QByteArray users;
    QString file;
    bool modified = false;
    int steps = 0;
    int step = 0;
    QString undoText;
    QString mark;
    QString title;

    static WindowState of(MainWindowUnderTest& window)
    {
        WindowState s;
        const SettingsPair shown = window.ShownSettings();
        s.config = BytesOf(shown.config);
        s.users = BytesOf(shown.users);
        SettingsDocument& document = window.document();
        s.file = document.filePath();
        s.modified = document.modified();
        s.steps = document.history().count();
        s.step = document.history().index();
        s.undoText = document.history().undoText();
        s.mark = window.findChild<QLabel*>(QStringLiteral("ModifiedMark"))->text();
        s.title = window.windowTitle();
        return s;
    }

    // What changed, named; empty when nothing did.
    QString changesTo(const WindowState& after, bool settingsMayChange = false) const
    {
        QStringList changed;
        if (!settingsMayChange && after.config != config)
            changed << QStringLiteral("the settings");
        if (after.users != users)
            changed << QStringLiteral("the names and notes");
        if (after.file != file)
            changed << QStringLiteral("the file name (%1 -> %2)").arg(file, after.file);
        if (!settingsMayChange) {
            if (after.modified != modified || after.mark != mark)
                changed << QStringLiteral("the unsaved mark (\"%1\" -> \"%2\")").arg(mark, after.mark);
            if (after.steps != steps || after.step != step || after.undoText != undoText)
                changed << QStringLiteral("the history (%1/%2 \"%3\" -> %4/%5 \"%6\")")
                               .arg(step)
                               .arg(steps)
                               .arg(undoText)
                               .arg(after.step)
                               .arg(after.steps)
                               .arg(after.undoText);
            if (after.title != title)
                changed << QStringLiteral("the window's title");
        }
        return changed.join(QStringLiteral(", "));
    }
};

enum class Kind {
    Program,
    Read,
    Compare,
    Copy,
};

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Program: return QStringLiteral("programuj");
    case Kind::Read: return QStringLiteral("Odczyt ustawień.");
    case Kind::Compare: return QStringLiteral("Porównaj z modułem");
    case Kind::Copy: return QStringLiteral("Zapisz kopię modułu ...");
    }
    return {};
}

}  // namespace

class TestRandomModuleWork : public QObject, private WindowInFolder {
    Q_OBJECT

    QTemporaryDir home;
    std::optional<RandomPageInput> m_input;
    std::unique_ptr<ModuleSimulator> m_module;
    ModuleDraw m_draw;
    QStringList m_draws;  // every module drawn, numbered as the actions
    // What the window said since the start: lines of the information list
    // and boxes, in order.
    QStringList m_said;
    int m_saidAtEnd = 0;  // m_said's size when the last action ended
    int m_copies = 0;

    // Counted ends of the line.
    int m_programmed = 0;
    ProgrammingOutcome m_outcome;
    int m_exchangesEnded = 0;
    int m_settingsRead = 0;
    int m_modulesRead = 0;
    int m_readsFailed = 0;

    RandomPageInput& input() { return *m_input; }
    int below(int n) { return input().below(n); }
    bool chance(int percent) { return input().chance(percent); }

    QAction* entry(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    QComboBox* portField() const { return window->findChild<QComboBox*>(QStringLiteral("CBcom")); }

    ModuleDraw drawModule(const QByteArray& held)
    {
        ModuleDraw d;
        SimulatorOptions& o = d.options;
        // Half of the modules have no fault of the line; the others one or another.
        static const Fault Faults[] = {Fault::Silent, Fault::StopAfterFrame, Fault::BareAck,
                                       Fault::Garbage, Fault::SplitReplies, Fault::SplitReplies,
                                       Fault::HangUpAfterFrame, Fault::StopAfterFrame, Fault::FloodThenDeaf,
                                       Fault::DeafAfterFrame};
        if (chance(50)) {
            o.fault = Faults[below(int(std::size(Faults)))];
            // A module that stops reading holds a write up to its own
            // time-out (seconds): drawn again once, so that it stays rare.
            if (o.fault == Fault::DeafAfterFrame || o.fault == Fault::FloodThenDeaf)
                o.fault = Faults[below(int(std::size(Faults)))];
        }
        o.faultFrame = below(ModuleSimulator::FramesPerRun + 1);
        o.paced = chance(25);
        if (chance(30)) {
            o.chunkSize = 8 + below(200);
            o.chunkGapMs = below(2);
        }
        const auto delay = [this] {
            if (!chance(10))
                return below(ReplyTimeoutMs / 20);
            return ReplyTimeoutMs * 4 / 5 + below(ReplyTimeoutMs / 2);
        };
        o.replyDelayMs = chance(50) ? 0 : delay();
        o.splitGapMs = delay();
        o.finishWithFive = chance(30);
        o.leadByte = chance(25) ? quint8('*') : quint8(below(256));
        if (chance(10))
            o.readBackLength = below(ModuleSimulator::ReadBackBytes);
        else if (chance(10))
            o.readBackFlood = below(o.paced ? 1500 : 100000);
        if (chance(15)) {
            o.corruptAddress = below(chance(25) ? ModuleSimulator::MemorySize : Wire::ProgrammedBytes);
            o.corruptValue = chance(50) ? -1 : below(256);
        }
        o.ignoreReadBack = chance(8);

        // The same module as before, another one holding settings of its
        // own, or one holding random bytes.
        const int memory = held.isEmpty() ? 6 + below(4) : below(10);
        if (memory < 6) {
            d.memory = held;
            d.memoryKind = "as left";
        } else if (memory < 9) {
            TConfigRecord config = OpenedForSeed(quint32(below(3))).settings.config;
            config.ExitDelay = quint8(below(256));
            config.ClipRingTime = quint8(below(60));
            TextToCounted(input().randomText(20), config.InputSmsText[below(8)][below(2)]);
            d.memory = EncodedImageBytes(config);
            d.memoryKind = "settings";
        } else {
            d.memory.resize(ModuleSimulator::MemorySize);
            for (char& c : d.memory)
                c = char(below(256));
            d.memoryKind = "random bytes";
        }
        if (chance(8)) {
            d.pull = Pull::GonePort;
        } else if (chance(12)) {
            d.pull = Pull::StopMidway;
            d.pullAfterMs = below(300);
        }
        return d;
    }

    // A new module on a new terminal, named in the port field as a user
    // types it there.
    QString plugModule()
    {
        const QByteArray held = m_module ? m_module->memory() : QByteArray();
        const QString gone = m_module ? m_module->portPath() : QStringLiteral("/dev/varnel-odlaczony");
        m_draw = drawModule(held);
        const bool wasOpen = window->link()->portOpen();
        m_module.reset();
        // Unplugged, as a user unplugs a module: the window notices that the
        // port it holds has gone before another module comes, which may come
        // under the same name.
        if (wasOpen && !QTest::qWaitFor([this] { return !window->link()->portOpen(); }, 2000))
            input().noteResult(QStringLiteral("the window still holds the port of the module unplugged"));
        m_draws << QStringLiteral("%1. %2").arg(m_draws.size() + 1).arg(m_draw.describe());
        m_module = std::make_unique<ModuleSimulator>(m_draw.options);
        QString error;
        if (!m_module->start(&error))
            return QStringLiteral("simulator: ") + error;
        m_module->setMemory(m_draw.memory);
        // A port that is gone: the old module's (unless the new one took its
        // name), one the system lists but that cannot be opened, or none.
        QString port = m_module->portPath();
        if (m_draw.pull == Pull::GonePort) {
            const QStringList names{gone != port ? gone : QStringLiteral("/dev/varnel-odlaczony"), QStringLiteral("COM1"),
                                    QString()};
            port = names[below(int(names.size()))];
        }
        // The user goes to the port field first, whether to type there or
        // not: what was typed on the pages is done with before the action.
        if (!focusPortField())
            return QStringLiteral("the port field takes no focus");
        if (portField()->currentText() != port) {
            input().note(QStringLiteral("port field: ") + port);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            if (port.isEmpty())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            else
                QTest::keyClicks(QApplication::focusWidget(), port);
        }
        if (portField()->currentText() != port)
            return QStringLiteral("the port field shows \"%1\" after \"%2\" was typed").arg(portField()->currentText(), port);
        return {};
    }

    // Opens the menu "Moduł" and chooses the entry, by click or by keys.
    void chooseInMenu(const char* name, Qt::Key key)
    {
        auto* menu = window->findChild<QMenu*>(QStringLiteral("Modul1"));
        QAction* command = entry(name);
        if (chance(50)) {
            input().note(QStringLiteral("menu Moduł by click: ") + command->text());
            QMenuBar* bar = window->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                return;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        } else {
            input().note(QStringLiteral("menu Moduł by keys: Alt+M, ") + QKeySequence(key).toString());
            // The keys reach the window's focus: with none, the user clicks into the window first.
            if (!window->isActiveWindow() || !QApplication::focusWidget())
                focusPortField();
            // The keys go where the system sends them: once the menu is open,
            // to the menu.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyPress(focus, Qt::Key_M, Qt::AltModifier);
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
                input().noteResult(QStringLiteral("the menu did not open"));
                return;
            }
            QTest::keyRelease(menu, Qt::Key_M, Qt::AltModifier);
            QTest::keyRelease(menu, Qt::Key_Alt);
            QTest::keyClick(menu, key);
        }
    }

    // "programuj" or "Odczyt ustawień.", by click or from the port field by
    // Tab and the space bar.
    void pressButton(QPushButton* target, int tabs)
    {
        if (chance(50)) {
            input().note(QStringLiteral("click: ") + target->text());
            QTest::mouseClick(target, Qt::LeftButton);
            return;
        }
        input().note(QStringLiteral("keys: port field, Tab x%1, space").arg(tabs));
        focusPortField();
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == target) {
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            input().noteResult(QStringLiteral("the focus is not on the button: clicked"));
            QTest::mouseClick(target, Qt::LeftButton);
        }
    }

    void toggleCheckMark()
    {
        if (chance(50))
            chooseInMenu("SprawdzajPoProgramowaniu1", Qt::Key_O);
        else
            chooseInMenu("KopiaPrzedProgramowaniem1", Qt::Key_K);
    }

    // The focus in the port field, clicked there (a field of the pages left
    // too short may warn and keep the focus once).
    bool focusPortField()
    {
        const auto focused = [this] {
            QWidget* focus = QApplication::focusWidget();
            return focus == portField() || focus == portField()->lineEdit();
        };
        for (int tries = 0; tries < 3 && !focused(); ++tries) {
            // A menu or a dialog that has just closed may leave no window
            // active (the offscreen platform activates a menu's hidden window
            // on the next click): the user comes back to the main window.
            if (!window->isActiveWindow()) {
                window->activateWindow();
                [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get(), 1000);
            }
            QTest::mouseClick(portField()->lineEdit(), Qt::LeftButton);
            RandomPageInput::settle();
            // A field of the pages left too short warns and keeps the focus:
            // the user empties it first.
            if (!focused() && input().focusedControl()) {
                input().note(QStringLiteral("the field keeps the focus: Home, Shift+End, Delete"));
                input().key(Qt::Key_Home);
                input().key(Qt::Key_End, Qt::ShiftModifier);
                input().key(Qt::Key_Delete);
            }
        }
        return focused();
    }

    // The line and the window at rest again.
    bool atRest() const
    {
        const ModuleLine& line = window->line();
        return line.idle() && !line.busy() && !window->link()->writing() && !window->link()->waitingForReply()
               && !window->link()->reader().isRunning();
    }

    // Runs one module action and checks what it promises; empty when every
    // promise held, else what broke.
    QString moduleAction(Kind kind)
    {
        // Nothing came after the end of the action before.
        if (m_said.size() != m_saidAtEnd)
            return QStringLiteral("after the end of the last action came: ") + m_said.mid(m_saidAtEnd).join(" | ");
        if (QString broken = plugModule(); !broken.isEmpty())
            return broken;

        const WindowState before = WindowState::of(*window);
        const QByteArray memoryBefore = m_module->memory();
        const SettingsPair beforePair = window->ShownSettings();
        const TConfigRecord sending = beforePair.config;
        const bool verify = entry("SprawdzajPoProgramowaniu1")->isChecked();
        const bool backup = entry("KopiaPrzedProgramowaniem1")->isChecked();
        const int from = int(m_said.size());
        m_programmed = m_exchangesEnded = m_settingsRead = m_modulesRead = m_readsFailed = 0;
        QTimer pull;
        pull.setSingleShot(true);
        if (m_draw.pull == Pull::StopMidway) {
            ModuleSimulator* module = m_module.get();
            connect(&pull, &QTimer::timeout, module, [module] { module->stop(); });
            pull.start(m_draw.pullAfterMs);
        }

        QString copyPath;
        std::optional<FileDialogAnswer> copyDialog;
        switch (kind) {
        case Kind::Program:
            pressButton(button("Bprogramuj"), 1);
            break;
        case Kind::Read:
            pressButton(button("BBload"), 2);
            break;
        case Kind::Compare:
            chooseInMenu("PorownajZModulem1", Qt::Key_P);
            break;
        case Kind::Copy:
            if (!chance(15))
                copyPath = path(QStringLiteral("kopia-%1.orv").arg(++m_copies));
            copyDialog.emplace(copyPath);
            chooseInMenu("ZapiszKopieModulu1", Qt::Key_Z);
            break;
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            return QStringLiteral("a menu stays open: ") + popup->objectName();
        if (!QTest::qWaitFor([this] { return atRest(); }, HungAfterMs))
            return QStringLiteral("hung: no end within %1 ms (state %2, busy %3)")
                .arg(HungAfterMs)
                .arg(int(window->line().state()))
                .arg(window->line().busy());
        // A check after programming starts from the event loop: let it.
        QTest::qWait(1);
        if (!QTest::qWaitFor([this] { return atRest(); }, HungAfterMs))
            return QStringLiteral("hung after the end");
        pull.stop();
        const QByteArray memory = m_module->memory();
        const QStringList said = m_said.mid(from);
        const QString last = said.value(said.size() - 1);
        input().noteResult(QStringLiteral("said: ") + said.join(QStringLiteral(" | ")));

        // The comparison's table is the one window an action may leave open;
        // the user closes it.
        int tableRows = -1;
        if (ComparisonDialog* table = window->moduleCommands()->comparisonDialog(); table && table->isVisible()) {
            if (kind != Kind::Compare)
                return QStringLiteral("a table of differences came after ") + KindName(kind);
            tableRows = table->table()->rowCount();
            QTest::keyClick(table, Qt::Key_Escape);
            if (!QTest::qWaitFor([this] { return !window->moduleCommands()->comparisonDialog(); }, 2000))
                return QStringLiteral("the table of differences does not close");
        }
        if (QWidget* modal = QApplication::activeModalWidget())
            return QStringLiteral("a window is left open: ") + modal->metaObject()->className();
        if (!button("Bprogramuj")->isEnabled() || !button("BBload")->isEnabled())
            return QStringLiteral("the buttons stay disabled");
        if (!entry("PorownajZModulem1")->isEnabled() || !entry("ZapiszKopieModulu1")->isEnabled())
            return QStringLiteral("the menu's commands stay disabled");
        if (QApplication::overrideCursor())
            return QStringLiteral("the hourglass stays");

        const WindowState after = WindowState::of(*window);
        const auto failure = [&](const QStringList& successTexts) -> QString {
            for (const QString& text : successTexts)
                if (said.contains(text))
                    return QStringLiteral("a failure that said \"%1\"").arg(text);
            if (last.trimmed().isEmpty() || last == QStringLiteral("box: "))
                return QStringLiteral("a failure that says nothing");
            if (m_draw.works())
                return QStringLiteral("a module that works failed: ") + last;
            return {};
        };

        switch (kind) {
        case Kind::Program: {
            if (QString changed = before.changesTo(after); !changed.isEmpty())
                return QStringLiteral("programming changed ") + changed;
            if (m_programmed == 0) {
                // Refused before the line: values the module would cut, or
                // numbers that are not international.
                const bool refused =
                    said.size() == 1
                    && (last.startsWith(QStringLiteral("box: Nie zaprogramowano: moduł nie przechowałby"))
                        || last == LinkMessages::NumbersNotInternational());
                if (!refused)
                    return QStringLiteral("programming ended without its end");
                if (memory != memoryBefore || m_module->counters().bytesIn != 0)
                    return QStringLiteral("refused, but something went on the line");
                break;
            }
            if (m_programmed != 1)
                return QStringLiteral("%1 ends of one programming").arg(m_programmed);
            using Ending = ProgrammingOutcome::Ending;
            const Ending ending = m_outcome.ending;
            if (ending == Ending::Programmed || ending == Ending::Verified) {
                if (ending == Ending::Verified ? (last != ModuleMessages::VerifyPassed() || !verify)
                                               : (last != LinkMessages::ProgrammingDone() || verify))
                    return QStringLiteral("a success that ends with \"%1\"").arg(last);
                if (said.count(LinkMessages::ProgrammingDone()) != 1)
                    return QStringLiteral("the success said %1 times").arg(said.count(LinkMessages::ProgrammingDone()));
                QByteArray expected = EncodedImageBytes(sending).left(Wire::ProgrammedBytes);
                const int corrupt = m_draw.options.corruptAddress;
                if (corrupt >= 0 && corrupt < expected.size())
                    expected[corrupt] = memory[corrupt];
                if (memory.left(Wire::ProgrammedBytes) != expected)
                    return QStringLiteral("programmed, but the module holds other bytes than the window's");
                if (ending == Ending::Verified) {
                    const TModuleImage held = ImageOfMemory(memory);
                    TModuleImage sent;
                    EncodeImage(sending, sent);
                    if (!SameBytes(DecodedModuleSettings(held), DecodedModuleSettings(sent)))
                        return QStringLiteral("checked as matching, but the module holds other settings");
                }
            } else {
                const QStringList successes{ModuleMessages::VerifyPassed()};
                if (QString untold = failure(successes); !untold.isEmpty())
                    return untold;
                if (!m_outcome.programmed() && said.contains(LinkMessages::ProgrammingDone()))
                    return QStringLiteral("not programmed, but said so");
                if (ending == Ending::NoBackup && !backup)
                    return QStringLiteral("no copy before, but none was asked for");
                if (ending == Ending::NoBackup && memory.left(Wire::ProgrammedBytes) != memoryBefore.left(Wire::ProgrammedBytes))
                    return QStringLiteral("the copy failed, but the module was programmed");
                if (ending == Ending::Differed
                    && memory.left(Wire::ProgrammedBytes) == EncodedImageBytes(sending).left(Wire::ProgrammedBytes))
                    return QStringLiteral("the check found a difference where the module holds what was sent");
            }
            // The differences of the check are there to be seen while they
            // are the last check's.
            QAction* differences = entry("RozniceWeryfikacji1");
            if (ending == Ending::Verified && differences->isEnabled())
                return QStringLiteral("the check passed, but its differences can be shown");
            if (ending == Ending::Differed) {
                if (!differences->isEnabled())
                    return QStringLiteral("the check found differences that cannot be shown");
                if (chance(50)) {
                    chooseInMenu("RozniceWeryfikacji1", Qt::Key_R);
                    ComparisonDialog* table = window->moduleCommands()->comparisonDialog();
                    if (!table || !table->isVisible())
                        return QStringLiteral("the differences of the check do not show");
                    const int rows = table->table()->rowCount();
                    QTest::keyClick(table, Qt::Key_Escape);
                    if (!QTest::qWaitFor([this] { return !window->moduleCommands()->comparisonDialog(); }, 2000))
                        return QStringLiteral("the table of differences does not close");
                    if (!last.startsWith(QStringLiteral("Weryfikacja: %1 ").arg(rows)))
                        return QStringLiteral("\"%1\" over a table of %2 rows").arg(last).arg(rows);
                }
            }
            break;
        }
        case Kind::Read: {
            if (m_exchangesEnded != 1)
                return QStringLiteral("%1 ends of one read").arg(m_exchangesEnded);
            if (m_settingsRead == 0) {
                if (QString changed = before.changesTo(after); !changed.isEmpty())
                    return QStringLiteral("a failed read changed ") + changed;
                if (QString untold = failure({LinkMessages::ReadBackDone()}); !untold.isEmpty())
                    return untold;
                break;
            }
            if (m_settingsRead != 1 || said.count(LinkMessages::ReadBackDone()) != 1 || last != LinkMessages::ReadBackDone())
                return QStringLiteral("a read that ends with \"%1\"").arg(last);
            if (QString changed = before.changesTo(after, true); !changed.isEmpty())
                return QStringLiteral("a read changed ") + changed;
            // The module's settings decoded over the window's, as the
            // window's own rules take them when they are loaded over its own.
            SettingsPair held = beforePair;
            DecodeImage(ImageOfMemory(memory), held.config);
            SettingsModel rules;
            rules.load(beforePair);
            rules.load(held);
            if (!SameBytes(rules.config(), window->ShownSettings().config))
                return QStringLiteral("read, but the window holds other settings than the module: ")
                       + FirstDifferentSetting(rules.settings(), window->ShownSettings());
            // One step to take back, when the read changed anything.
            const bool changed = after.config != before.config || after.users != before.users;
            if (after.step != before.step + int(changed)
                || (changed && after.undoText != QStringLiteral("odczyt z modułu")))
                return QStringLiteral("a read left the history at %1 \"%2\" (before %3)")
                    .arg(after.step)
                    .arg(after.undoText)
                    .arg(before.step);
            QStringList missing;
            const QString differs = Disagreement(ShownSettings(window->pages(), missing), window->ShownSettings(),
                                                 QStringLiteral("the window"), &window->document().model());
            if (!differs.isEmpty())
                return QStringLiteral("read, but the pages show other settings: ") + differs;
            break;
        }
        case Kind::Compare:
        case Kind::Copy: {
            if (QString changed = before.changesTo(after); !changed.isEmpty())
                return KindName(kind) + QStringLiteral(" changed ") + changed;
            if (kind == Kind::Copy && copyPath.isEmpty()) {
                if (!said.isEmpty() || m_modulesRead + m_readsFailed != 0 || m_module->counters().bytesIn != 0)
                    return QStringLiteral("the copy's dialog was cancelled, but the module was read");
                break;
            }
            if (m_modulesRead + m_readsFailed != 1)
                return QStringLiteral("%1 ends of one read").arg(m_modulesRead + m_readsFailed);
            const QStringList successes = {ModuleMessages::SameAsWindow(), QStringLiteral("Moduł różni się od okna"),
                                           ModuleMessages::CopySaved(copyPath)};
            if (m_readsFailed) {
                for (const QString& text : said)
                    for (const QString& success : successes)
                        if (text.startsWith(success))
                            return QStringLiteral("a failed read that said \"%1\"").arg(text);
                if (QString untold = failure({}); !untold.isEmpty())
                    return untold;
                break;
            }
            const TModuleImage held = ImageOfMemory(memory);
            if (kind == Kind::Copy) {
                if (said != QStringList{ModuleMessages::CopySaved(copyPath)})
                    return QStringLiteral("a copy that said: ") + said.join(QStringLiteral(" | "));
                TConfigRecord copy{};
                TUserDirectory users{};
                LoadSettingsFile(copyPath, copy, users);
                if (!SameBytes(copy, DecodedModuleSettings(held)))
                    return QStringLiteral("the copy does not hold the module's settings");
                if (BytesOf(users) != before.users)
                    return QStringLiteral("the copy does not hold the window's names");
                break;
            }
            if (said.size() != 1)
                return QStringLiteral("a comparison that said: ") + said.join(QStringLiteral(" | "));
            if (last == ModuleMessages::SameAsWindow()) {
                TModuleImage sent;
                EncodeImage(sending, sent);
                if (!SameBytes(DecodedModuleSettings(held), DecodedModuleSettings(sent)))
                    return QStringLiteral("\"the same\", but the module holds other settings");
                if (tableRows >= 0)
                    return QStringLiteral("\"the same\", with a table of differences");
            } else if (last.startsWith(QStringLiteral("Moduł różni się od okna, różnice: "))) {
                if (last != ModuleMessages::DiffersFromWindow(tableRows))
                    return QStringLiteral("\"%1\" over a table of %2 rows").arg(last).arg(tableRows);
            } else {
                return QStringLiteral("a comparison that ends with \"%1\"").arg(last);
            }
            break;
        }
        }
        m_saidAtEnd = int(m_said.size());
        return {};
    }

private slots:
    void initTestCase()
    {
        // The program's settings and the copies before programming in a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        QApplication::setApplicationName(QStringLiteral("Varnel"));
        ListOnePort();
    }
    void init()
    {
        QVERIFY(start());
        m_input.emplace(window->pages());
        m_said.clear();
        m_saidAtEnd = 0;
        m_draws.clear();
        window->link()->setReplyTimeout(ReplyTimeoutMs);
        window->link()->reader().setReplyTimeout(ReplyTimeoutMs);
        ModuleLine& line = window->line();
        connect(&line, &ModuleLine::infoLine, window.get(), [this](const QString& text) { m_said << text; });
        connect(&line, &ModuleLine::programmed, window.get(), [this](const ProgrammingOutcome& outcome) {
            ++m_programmed;
            m_outcome = outcome;
        });
        connect(window->link(), &LinkExchange::exchangeEnded, window.get(), [this] { ++m_exchangesEnded; });
        connect(&line, &ModuleLine::settingsRead, window.get(), [this] { ++m_settingsRead; });
        connect(&line, &ModuleLine::moduleRead, window.get(), [this] { ++m_modulesRead; });
        connect(&line, &ModuleLine::readFailed, window.get(), [this] { ++m_readsFailed; });
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_input && m_input->hasTrail())
            qInfo().noquote() << m_input->trail() << "\nmodules drawn:\n"
                              << m_draws.join(u'\n');
        m_input.reset();
        stop();
        m_module.reset();
        // The check marks start off in the next round.
        QFile::remove(home.filePath(QStringLiteral("config/Varnel/Varnel.conf")));
    }

    void promisesHold_data() { AddRandomInputRows({1, 2, 3}); }
    void promisesHold()
    {
        QFETCH(quint32, seed);
        RandomPageInput& user = input();
        user.start(seed);
        AnsweredBoxes boxes;
        boxes.choose = [&user](QMessageBox::StandardButtons buttons) {
            QList<QMessageBox::StandardButton> offered;
            for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                if (buttons & b)
                    offered << b;
            return offered.isEmpty() ? QMessageBox::NoButton : offered[user.below(int(offered.size()))];
        };
        boxes.onShown = [this, &user](const ShownBox& box) {
            // The warnings of a field left too short belong to typing, not to the module's work.
            if (!LeaveCheckTexts().contains(box.text))
                m_said << QStringLiteral("box: ") + box.text;
            user.noteResult(QStringLiteral("box \"%1\" answered %2").arg(box.text).arg(int(box.answer)));
        };
        QVERIFY(openThroughMenu(OpenedForSeed(seed).settings));
        m_saidAtEnd = int(m_said.size());

        for (int i = RandomInputActions(DefaultActions); i > 0; --i) {
            const int pick = below(12);
            if (pick < 3) {
                // A few edits.
                for (int edits = 1 + below(4); edits > 0; --edits)
                    user.act();
                continue;
            }
            if (pick == 3) {
                toggleCheckMark();
                continue;
            }
            const Kind kind = pick < 7 ? Kind::Program : pick < 9 ? Kind::Read
                                                     : pick < 11  ? Kind::Compare
                                                                  : Kind::Copy;
            const QString broken = moduleAction(kind);
            QVERIFY2(broken.isEmpty(), qPrintable(KindName(kind) + QStringLiteral(": ") + broken + QStringLiteral("\n  ")
                                                  + m_draw.describe()));
        }
        QTest::qWait(ReplyTimeoutMs * 2);
        QVERIFY2(m_said.size() == m_saidAtEnd,
                 qPrintable(QStringLiteral("after the end came: ") + m_said.mid(m_saidAtEnd).join(" | ")));

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const SettingsPair shown = window->ShownSettings();
        const SettingsPair saved = saveThroughMenu();
        QVERIFY(QFile::exists(path(QStringLiteral("zapisany.orv"))));
        QCOMPARE(BytesOf(saved.config), BytesOf(shown.config));
        QCOMPARE(BytesOf(saved.users), BytesOf(shown.users));
        QStringList missing;
        const QString differs = Disagreement(ShownSettings(window->pages(), missing), saved,
                                             QStringLiteral("the saved file"), &window->document().model());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
};

QTEST_MAIN(TestRandomModuleWork)
#include "tst_random_module_work.moc"
