// The main menu and the help commands.
#include "MainWindow.h"

#include "About.h"
#include "ExternalLinks.h"
#include "RecentFilesMenu.h"
#include "SheetCommands.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Every menu and entry has a mnemonic (Alt+P opens "Plik"); the file commands
// also get the usual keys.
QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys = {})
{
    // The object name lets other code find the entry with findChild. The default empty key
    // sequence sets no shortcut.
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    entry->setShortcut(keys);
    return entry;
}

QMenu* AddMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    // setRecentFiles finds this menu by this name, so renaming it there or here breaks that
    // lookup.
    menu->setObjectName(name);
    return menu;
}

}  // namespace

void TGlownaF::BuildMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* Plik1 = AddMenu(MainMenu1, QStringLiteral("Plik1"), QStringLiteral("&Plik"));
    connect(AddEntry(Plik1, QStringLiteral("Odczytaj3"), QStringLiteral("&Odczytaj ..."), QKeySequence::Open),
            &QAction::triggered, this, &TGlownaF::Button2Click);
    connect(AddEntry(Plik1, QStringLiteral("Zapiszjako2"), QStringLiteral("&Zapisz jako ..."), QKeySequence::Save),
            &QAction::triggered, this, &TGlownaF::Button1Click);
    connect(AddEntry(Plik1, QStringLiteral("Porownajzplikiem1"), QStringLiteral("&Porównaj z plikiem ...")),
            &QAction::triggered, this, &TGlownaF::CompareWithFileClick);
    // The callbacks are read each time a sheet command runs, so the commands see the settings and
    // file name as they are then, not as they were when the menu was built.
    Sheet = new SheetCommands(
        this, [this] { return ShownSettings(); }, [this] { return OpenedFileName; });
    Sheet->addTo(Plik1);
    // setRecentFiles places the recent files before this separator by the name "N1". Without it,
    // findChild finds nothing.
    Plik1->addSeparator()->setObjectName(QStringLiteral("N1"));
    connect(AddEntry(Plik1, QStringLiteral("Wyjscie1"), QStringLiteral("&Wyjscie"), QKeySequence::Quit),
            &QAction::triggered, this, &TGlownaF::Wyjscie1Click);

    // The menus appear in the bar in the order they are added: Plik, then whatever BuildEditMenu
    // adds, then Pomoc.
    BuildEditMenu(MainMenu1);

    QMenu* Pomoc1 = AddMenu(MainMenu1, QStringLiteral("Pomoc1"), QStringLiteral("Pomo&c"));
    connect(AddEntry(Pomoc1, QStringLiteral("Info"), QStringLiteral("&O programie"), QKeySequence::HelpContents),
            &QAction::triggered, this, &TGlownaF::InfoClick);
    QMenu* problems = Pomoc1->addMenu(QStringLiteral("&Rozwiazywanie problemów"));
    problems->setObjectName(QStringLiteral("Rozwiazywanieproblemw1"));
    connect(AddEntry(problems, QStringLiteral("Kotaktzdziaemtechnicznym1"),
                     QStringLiteral("&Kotakt z działem technicznym")),
            &QAction::triggered, this, &TGlownaF::Kotaktzdziaemtechnicznym1Click);
    connect(AddEntry(problems, QStringLiteral("Wyslijustwieniadodziautechnicznego1"),
                     QStringLiteral("&Wyslij ustawienia do działu technicznego")),
            &QAction::triggered, this, &TGlownaF::Wyslijustwieniadodziautechnicznego1Click);
}

void TGlownaF::setRecentFiles(RecentFiles* recent)
{
    // This must come after BuildMenus, because the menu "Plik1" and the separator "N1" are looked
    // up by name below.
    Recent = recent;
    // The recent files stand between "Porównaj z plikiem ..." and the separator
    // before "Wyjscie".
    auto* entries = new RecentFilesMenu(findChild<QMenu*>(QStringLiteral("Plik1")),
                                        findChild<QAction*>(QStringLiteral("N1")), *recent, this);
    connect(entries, &RecentFilesMenu::chosen, this, &TGlownaF::OpenRecentFile);
}

void TGlownaF::Wyjscie1Click()
{
    close();
}

void TGlownaF::InfoClick()
{
    // With no AboutBox set, the entry does nothing.
    if (AboutBox)
        AboutBox->exec();
}

void TGlownaF::Kotaktzdziaemtechnicznym1Click()
{
    OpenExternalLink(SupportMailLink());
}
