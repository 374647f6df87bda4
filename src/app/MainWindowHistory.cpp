// The menu "Edycja": taking changes of the settings back and giving them again.
#include "MainWindow.h"

#include "EditWatch.h"
#include "ReactionOverviewWindow.h"
#include "SettingsHistory.h"
#include "SettingsPages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

void TGlownaF::BuildEditMenu(QMenuBar* bar)
{
    History = new SettingsHistory(
        [this](const SettingsPair& settings) {
            ShowSettings(settings);
            Edits->rebase();
        },
        this);
    QMenu* Edycja1 = bar->addMenu(QStringLiteral("Edycja"));
    Edycja1->setObjectName(QStringLiteral("Edycja1"));
    Edycja1->addAction(History->undoAction());
    Edycja1->addAction(History->redoAction());
    Edycja1->addSeparator()->setObjectName(QStringLiteral("N3"));
    QAction* overview = Edycja1->addAction(QStringLiteral("Przegląd reakcji ..."));
    overview->setObjectName(QStringLiteral("Przegladreakcji1"));
    overview->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    connect(overview, &QAction::triggered, this, [this] { ShowReactionOverview(this, *Model); });
    // The entries name the edit just made, also one not yet taken in.
    connect(Edycja1, &QMenu::aboutToShow, this, [this] {
        if (Edits)
            Edits->flush();
    });
}

void TGlownaF::WatchEdits()
{
    Edits = new EditWatch(
        PageControl2, this, [this] { return ShownSettings(); }, *History, this);
    History->setBeforeStep([this] { Edits->flush(); });
    // An edit made before a link button is pressed is a step before what the
    // button does (the read-back replaces the settings shown).
    connect(Bprogramuj, &QPushButton::clicked, Edits, &EditWatch::flush);
    connect(BBload, &QPushButton::clicked, Edits, &EditWatch::flush);
}

void TGlownaF::ShowSettings(const SettingsPair& settings)
{
    Config = settings.config;
    Users = settings.users;
    PageControl2->LoadPages(Config);
    PageControl2->LoadUserDirectory(Users);
}
