#include "MainWindow.h"

#include "ConfigRecord.h"
#include "FieldUndoKeys.h"
#include "LinkExchange.h"
#include "ModuleCommands.h"
#include "ModuleLine.h"
#include "NotificationDialog.h"
#include "PortComboBox.h"
#include "PortListRefresh.h"
#include "ProgressLinePacer.h"
#include "ReactionDialog.h"
#include "SettingsDocument.h"
#include "SettingsPages.h"
#include "UnsavedSettings.h"
#include "UnsavedSettingsKeeper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int StripHeight = 49;
// The pages' height at the window's first size, and the least they get.
constexpr int PagesHeight = 440;
constexpr int StatusBarHeight = 19;

}  // namespace

TGlownaF::TGlownaF(TProgramRecords& records, QWidget* parent)
    : QMainWindow(parent), ModuleImage(records.ModuleImage)
{
    setObjectName(QStringLiteral("GlownaF"));
    setWindowTitle(QStringLiteral("Varnel v 1.0"));
    BuildFrame();
    BuildMenus();
    FormCreate();

    // The information list keeps the height its seven lines have at the
    // window's first size, however tall the window is made.
    GroupBox1->setFixedHeight(InnerSize.height() - menuBar()->sizeHint().height() - StripHeight - PagesHeight - StatusBarHeight);
    // On a screen with less room (a small laptop's at a larger text size)
    // the window starts smaller, the pages give up the height it lacks and
    // scroll where their controls do not fit.
    const QScreen* desktop = screen();
    const QSize inner = desktop ? FittedInnerSize(desktop->availableGeometry().size()) : InnerSize;
    PageControl2->setMinimumHeight(std::max(0, PagesHeight - (InnerSize.height() - inner.height())));
    resize(inner);
    if (desktop) {
        const QRect room = desktop->availableGeometry();
        const QSize outer = inner + (OuterSize - InnerSize);
        const QPoint centred = room.center() - QPoint(outer.width() / 2, outer.height() / 2);
        move(std::max(centred.x(), room.left()), std::max(centred.y(), room.top()));
    }
}

QSize TGlownaF::FittedInnerSize(const QSize& room)
{
    return InnerSize.boundedTo(room - (OuterSize - InnerSize));
}

TGlownaF::~TGlownaF()
{
    // The settings not yet written are written while the document still lives.
    delete UnsavedKeeper;
}

void TGlownaF::BuildFrame()
{
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    BuildStrip();
    column->addWidget(PageControl1);
    BuildUnsavedBar();
    column->addWidget(UnsavedBar);

    // The start-up values, loaded.
    Document = new SettingsDocument(this);
    PageControl2 = new SettingsPages(Document->model(), centre);
    // A taller window gives its room to the pages.
    PageControl2->setMinimumHeight(PagesHeight);
    column->addWidget(PageControl2, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Informacje"), centre);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* inside = new QVBoxLayout(GroupBox1);
    inside->setContentsMargins(2, 2, 2, 2);
    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Informacje"));
    // Every line is one line of text in the same font: the list need not
    // measure every line again each time the progress line is rewritten.
    ListBox1->setUniformItemSizes(true);
    ProgressPacer = new ProgressLinePacer(
        [this](const QString& text) {
            if (QListWidgetItem* line = ListBox1->item(ListBox1->count() - 1))
                line->setText(text);
        },
        this);
    inside->addWidget(ListBox1);
    column->addWidget(GroupBox1);

    setCentralWidget(centre);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(StatusBarHeight);
    setStatusBar(StatusBar1);
    ModifiedMark = new QLabel(StatusBar1);
    ModifiedMark->setObjectName(QStringLiteral("ModifiedMark"));
    StatusBar1->addWidget(ModifiedMark);
    connect(Document, &SettingsDocument::modifiedChanged, this, &TGlownaF::ShowModifiedMark);

    setTabOrder(CBcom, Bprogramuj);
    setTabOrder(Bprogramuj, BBload);
    setTabOrder(BBload, PageControl2);
}

void TGlownaF::BuildStrip()
{
    // A page control without pages: only the strip behind the three controls.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedHeight(StripHeight);
    PageControl1->setFocusPolicy(Qt::NoFocus);

    CBcom = new PortComboBox(PageControl1);
    CBcom->setObjectName(QStringLiteral("CBcom"));
    CBcom->setEditable(true);
    CBcom->setInsertPolicy(QComboBox::NoInsert);
    CBcom->setAccessibleName(QStringLiteral("Port szeregowy"));
    CBcom->setGeometry(16, 16, 145, CBcom->sizeHint().height());

    Bprogramuj = new QPushButton(QStringLiteral("programuj"), PageControl1);
    Bprogramuj->setObjectName(QStringLiteral("Bprogramuj"));
    Bprogramuj->setGeometry(176, 8, 81, 33);

    BBload = new QPushButton(QStringLiteral("Odczyt ustawień."), PageControl1);
    BBload->setObjectName(QStringLiteral("BBload"));
    BBload->setGeometry(264, 8, 105, 33);
}

void TGlownaF::FormCreate()
{
    Line = new ModuleLine(ModuleImage, this);
    Line->setPortSource([this] { return PortName(); });
    connect(Line, &ModuleLine::infoLine, this, &TGlownaF::AddInfoLine);
    connect(Line, &ModuleLine::progressLine, this, &TGlownaF::ReplaceLastInfoLine);
    connect(Line, &ModuleLine::linkError, this, &TGlownaF::ShowLinkError);
    connect(Line, &ModuleLine::busyChanged, this, &TGlownaF::SetProgrammingBusy);
    connect(Line, &ModuleLine::settingsRead, this, &TGlownaF::TakeModuleSettings);
    Module = new ModuleCommands(*Line, *Document, this);
    Module->BuildMenu(menuBar(), menuBar()->findChild<QMenu*>(QStringLiteral("Pomoc1"))->menuAction());
    connect(Bprogramuj, &QPushButton::clicked, Module, &ModuleCommands::Program);
    connect(BBload, &QPushButton::clicked, Line, &ModuleLine::readSettings);
    // The list follows ports plugged in and out; the entries say what each
    // port is. Its first fill lists the ports and picks the first one, once
    // the system has answered: the window does not wait for it.
    PortRefresh = new PortListRefresh(
        static_cast<PortComboBox*>(CBcom),
        [this] { return Line->acceptsCommands(); }, this);
    PortRefresh->refreshInBackground();
    // The port that has just programmed or read a module is chosen at the next start.
    connect(Line, &ModuleLine::moduleAnswered, this, [](const QString& port) { PortListRefresh::remember(port); });

    PageControl2->setCurrentIndex(0);
}

void TGlownaF::setDialogs(TFconfigNumberWeRe* reaction, TFConfigWorkWeRe* notification)
{
    PageControl2->setDialogs(reaction, notification);
}

void TGlownaF::setAboutBox(TAboutBox* about)
{
    AboutBox = about;
}

int TGlownaF::AddInfoLine(const QString& text)
{
    // The progress line above the new one shows its newest text first.
    ProgressPacer->flush();
    if (ListBox1->count() >= InfoLineLimit)
        delete ListBox1->takeItem(0);
    ListBox1->addItem(text);
    return ListBox1->count() - 1;
}

void TGlownaF::ReplaceLastInfoLine(const QString& text)
{
    ProgressPacer->rewrite(text);
}

QStringList TGlownaF::InfoLines() const
{
    ProgressPacer->flush();
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    return lines;
}

QString TGlownaF::PortName() const
{
    return CBcom->currentText();
}
