#pragma once

#include "MainWindowUnderTest.h"
#include "PortTools.h"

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
};
