#pragma once

#include "About.h"
#include "MainWindow.h"
#include "NotificationDialog.h"
#include "ReactionDialog.h"

struct TProgramRecords;

// The application's names, icon and compact font, set once the application
// object exists.
void SetUpApplication();

// One instance of each of the program's windows, the main window first and
// the others handed to it; they stay hidden until its commands show them.
struct ProgramWindows {
    explicit ProgramWindows(TProgramRecords& records);

    TGlownaF GlownaF;
    TFconfigNumberWeRe FconfigNumberWeRe;
    TFConfigWorkWeRe FConfigWorkWeRe;
    TAboutBox AboutBox;
};
