#pragma once

#include "CliCommand.h"
#include "CliLink.h"
#include "SettingsPair.h"

#include <QString>

// Programming one module from the command line, as "program" does it for
// each module: the copy first when asked, the run, then the check when asked.
struct ProgramOptions {
    bool verify = false;
    QString backupDir;
};

// What became of the modules programmed so far.
struct Tally {
    int programmed = 0;
    int verified = 0;
    int failed = 0;
    int status = ExitSuccess;  // the worst one: 3 before 1 before 0
    QString lastBackup;        // the copy taken before the last module, when one was

    void fail(int moduleStatus)
    {
        ++failed;
        if (moduleStatus == ExitNoModule || status == ExitSuccess)
            status = moduleStatus;
    }
};

// `stored` is what is sent (the file's record as "programuj" stores it);
// `file` gives the users' names for the copy and the check. The tally counts
// what became of the module.
ProgrammingOutcome ProgramOne(CliLink& link, const SettingsPair& file, const TConfigRecord& stored,
                              const ProgramOptions& options, Tally& tally);
