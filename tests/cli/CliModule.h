#pragma once

// A module for the command line to talk to: the simulator on a pseudo-terminal
// of its own, for as long as the test needs it.
#include "ModuleSimulator.h"

#include <QtGlobal>

struct Module {
    explicit Module(SimulatorOptions options = {}) : simulator(options)
    {
        QString error;
        if (!simulator.start(&error))
            qFatal("simulator: %s", qPrintable(error));
    }
    QString port() const { return simulator.portPath(); }
    ModuleSimulator simulator;
};
