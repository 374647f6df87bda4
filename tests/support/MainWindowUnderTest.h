#pragma once

#include "ConfigRecord.h"
#include "LazyPage.h"
#include "MainWindow.h"
#include "PortListRefresh.h"
#include "ProgramPlugins.h"
#include "SettingsPages.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The records of one window under test; a base class, so that they are made
// before the window and outlive it.
struct WindowRecords {
    TProgramRecords records;
};

// The main window as the program's entry makes it, over records of its own:
// every window starts from zero-filled records, as the program does. The
// records the window works on are window->records.
//
// Its pages are made at once, as if the user had looked at every tab, so that
// every control can be found by its name. Its plug-ins (printing, the zip
// archive) are loaded from the build tree, where the program finds them
// beside itself.
class MainWindowUnderTest : public WindowRecords, public TGlownaF {
public:
    MainWindowUnderTest() : TGlownaF(records)
    {
#ifdef VARNEL_PLUGIN_BUILD_DIR
        SetPluginFolders({QStringLiteral(VARNEL_PLUGIN_BUILD_DIR)});
#endif
        for (int i = 0; i < pages()->count(); ++i)
            if (auto* page = qobject_cast<LazyPage*>(pages()->widget(i)))
                page->ensureBuilt();
    }

    // Waits until the port field's list holds the system's first answer (the
    // window asks for it in the background); false when none came in time.
    bool waitForPortList()
    {
        auto* refresh = findChild<PortListRefresh*>();
        if (!refresh)
            return false;
        if (!refresh->answerPending())
            return true;
        QSignalSpy filled(refresh, &PortListRefresh::filled);
        return filled.wait(10000);
    }
};

// A window shown and made active, as a user meets it, so that keys and clicks
// reach it; the caller checks isActiveWindow().
inline std::unique_ptr<MainWindowUnderTest> ShowMainWindow()
{
    auto window = std::make_unique<MainWindowUnderTest>();
    window->show();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
    return window;
}
