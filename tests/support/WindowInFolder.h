#pragma once

#include "DialogAnswer.h"
#include "MainWindowUnderTest.h"
#include "PortTools.h"
#include "SettingsFile.h"

#include <QAction>
#include <QTemporaryDir>

#include <memory>

// A shown main window beside a temporary folder of its own, made afresh for
// every test function: start() from init(), stop() from cleanup(). The port
// field lists one port, "COM1", whatever the machine has.
struct WindowInFolder {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindowUnderTest> window;

    static void ListOnePort()
    {
        qunsetenv(ExtraPortsVariable);
        SetSerialPortSource([] { return QStringList{QStringLiteral("COM1")}; });
    }
    // Whether the folder is there and the window is active.
    bool start()
    {
        folder = std::make_unique<QTemporaryDir>();
        window = ShowMainWindow();
        return folder->isValid() && window->isActiveWindow();
    }
    void stop()
    {
        window.reset();
        folder.reset();
    }
    QString path(const QString& name) const { return folder->filePath(name); }

    // The settings opened through "Odczytaj ..." from a file written here,
    // the window active again afterwards, as a user finds it.
    bool openThroughMenu(const SettingsPair& settings)
    {
        const QString file = path(QStringLiteral("otwarty.orv"));
        SaveSettingsFile(settings.config, file, settings.users);
        return openFileThroughMenu(file);
    }
    // A file opened through "Odczytaj ...", likewise.
    bool openFileThroughMenu(const QString& file)
    {
        FileDialogAnswer answer(file);
        window->findChild<QAction*>(QStringLiteral("Odczytaj3"))->trigger();
        window->activateWindow();
        return answer.answered() && QTest::qWaitForWindowActive(window.get());
    }
    // "Zapisz jako ..." into a file here, and the settings that file holds
    // (zero-filled when the dialog did not come).
    SettingsPair saveThroughMenu()
    {
        const QString file = path(QStringLiteral("zapisany.orv"));
        SettingsPair saved{};
        FileDialogAnswer answer(file);
        window->findChild<QAction*>(QStringLiteral("Zapiszjako2"))->trigger();
        if (answer.answered())
            LoadSettingsFile(file, saved.config, saved.users);
        return saved;
    }
};
