#pragma once

#include "MainWindowUnderTest.h"
#include "ModuleSimulator.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <memory>

// A window just started beside the module simulator, whose port field lists
// the simulator's terminal and has it chosen, found the way a user finds it:
// through the port discovery.
struct WindowOnModule {
    explicit WindowOnModule(SimulatorOptions options = {})
        : module(options)
    {
        QString error;
        if (!module.start(&error))
            qFatal("simulator: %s", qPrintable(error));
        qputenv("VARNEL_EXTRA_PORTS", module.portPath().toLocal8Bit());
        window = std::make_unique<MainWindowUnderTest>();
        window->show();
        if (!window->waitForPortList())
            qFatal("the port field's list was not filled");
        list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        program = window->findChild<QPushButton*>(QStringLiteral("Bprogramuj"));
        load = window->findChild<QPushButton*>(QStringLiteral("BBload"));
        auto* port = window->findChild<QComboBox*>(QStringLiteral("CBcom"));
        port->setCurrentIndex(port->findText(module.portPath()));
    }
    ~WindowOnModule() { qunsetenv("VARNEL_EXTRA_PORTS"); }

    // The information list's lines, and its last line ("" when it is empty).
    QStringList lines() const
    {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }
    QString lastLine() const { return list->count() ? list->item(list->count() - 1)->text() : QString(); }

    ModuleSimulator module;
    std::unique_ptr<MainWindowUnderTest> window;
    QListWidget* list = nullptr;
    QPushButton* program = nullptr;
    QPushButton* load = nullptr;
};
