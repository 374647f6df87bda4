#pragma once

#include "ConfigRecord.h"
#include "SettingsPair.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class AppError;
class LinkExchange;
class ModuleLine;
class ComparisonDialog;
class FieldUndoKeys;
struct TConfigRecord;
struct TUserDirectory;
class ModuleCommands;
class PortListRefresh;
class ProgressLinePacer;
class RecentFiles;
class SettingsModel;
class SettingsDocument;
class SettingsPages;
class SheetCommands;
class TAboutBox;
class TFConfigWorkWeRe;
class TFconfigNumberWeRe;
class UnsavedSettingsKeeper;
class UnsavedSettingsStore;

// The main window: the port field and the two link buttons, the five settings
// pages, the information list, the menus and the two file dialogs. It owns the
// line to the module and shows what the line says.
class TGlownaF : public QMainWindow {
    Q_OBJECT

public:
    // The window's size with its frame, and the size of its inside for a
    // usual window frame (borders of 8 pixels and a caption of 22).
    static constexpr QSize OuterSize{751, 686};
    static constexpr QSize InnerSize{735, 648};
    // The inside at the window's first size on a screen whose free area (the
    // screen less its task bar) is the one given: InnerSize where the window
    // with its frame fits, and otherwise as much as fits.
    static QSize FittedInnerSize(const QSize& room);
    // The most lines the information list keeps.
    static constexpr int InfoLineLimit = 7;

    // The window works on the records given, which must outlive it.
    explicit TGlownaF(TProgramRecords& records, QWidget* parent = nullptr);
    ~TGlownaF() override;

    // The windows created after the main window, shown by its commands.
    void setDialogs(TFconfigNumberWeRe* reaction, TFConfigWorkWeRe* notification);
    void setAboutBox(TAboutBox* about);
    // The files last opened or saved, listed in "Plik" and kept up to date.
    void setRecentFiles(RecentFiles* recent);
    // Keeps the settings in a file of the folder while they are not saved,
    // and offers, in a bar above the pages, the newest settings a program
    // that ended without saving them left there.
    void KeepUnsavedSettings(const QString& folder);

    SettingsPages* pages() const { return PageControl2; }
    ModuleLine& line() const { return *Line; }
    LinkExchange* link() const;
    PortListRefresh* portRefresh() const { return PortRefresh; }
    SheetCommands* sheetCommands() const { return Sheet; }
    ModuleCommands* moduleCommands() const { return Module; }
    // The settings as the window holds them now, as a save would write them.
    SettingsPair ShownSettings() const;
    // The settings of the window with their history and their file.
    SettingsDocument& document() const { return *Document; }
    // Appends a line to the information list (at most 7 lines kept); returns its index.
    int AddInfoLine(const QString& text);
    // The text of the port field.
    QString PortName() const;
    // Busy: hourglass cursor and both link buttons disabled; not busy undoes it.
    // Called with the same value twice in a row changes nothing the second time.
    void SetProgrammingBusy(bool busy);

    // Menu commands.
    void Button1Click();  // "Zapisz jako ..."
    void Button2Click();  // "Odczytaj ..."
    // "Porównaj z plikiem ...": the settings as the window holds them now
    // against a chosen file; the window, Config and Users stay as they are.
    void CompareWithFileClick();
    void Wyjscie1Click();
    void InfoClick();
    void Kotaktzdziaemtechnicznym1Click();
    void Wyslijustwieniadodziautechnicznego1Click();  // the support report

    // Opens a settings file as "Odczytaj ..." does with the file chosen in its
    // dialog; a file that cannot be opened shows the error box.
    void OpenSettingsFile(const QString& path);
    // The same, once the window is shown and events run (the file given to
    // the program at start).
    void OpenFileAtStart(const QString& path);
    // A recent file is opened; one that no longer exists leaves the list.
    void OpenRecentFile(const QString& path);

private:
    void BuildFrame();
    void BuildStrip();
    void BuildMenus();
    void BuildEditMenu(QMenuBar* bar);
    // The settings the module sent at the end of a read-back: one step.
    void TakeModuleSettings(const TModuleImage& image);
    // The progress line of a programming run: the last line rewritten, at
    // most once per ProgressLinePacer::IntervalMs (the newest text always).
    void ReplaceLastInfoLine(const QString& text);
    // The information list's lines, the newest progress text included.
    QStringList InfoLines() const;
    // The error box of a port's error, with what to do under it.
    void ShowLinkError(const QString& text);
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();
    QFileDialog* CompareDialog();
    void FormCreate();
    void ShowError(const QString& message);
    // The error box with the error's explanation as its second line.
    void ShowError(const AppError& error);
    // Reads a settings file into the pair given; a file that cannot be
    // read shows the error box and leaves it as it was.
    bool ReadSettingsFile(const QString& path, SettingsPair& settings);
    QString ChooseSaveFile();
    void BuildUnsavedBar();
    // Offers the newest unsaved settings left in the folder; a file that
    // cannot be read is put aside, with a line in the information list.
    void OfferLeftOver();
    void RestoreLeftOver();
    void DropLeftOver();
    // The status bar: the file's name and a mark while the settings differ from it.
    void ShowModifiedMark();

    // The module image of the exchanges, handed over by the program's entry.
    TModuleImage& ModuleImage;

    QTabWidget* PageControl1 = nullptr;
    QComboBox* CBcom = nullptr;
    QPushButton* Bprogramuj = nullptr;
    QPushButton* BBload = nullptr;
    SettingsDocument* Document = nullptr;
    SettingsPages* PageControl2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    ProgressLinePacer* ProgressPacer = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* ModifiedMark = nullptr;
    QFrame* UnsavedBar = nullptr;
    QLabel* UnsavedText = nullptr;
    std::unique_ptr<UnsavedSettingsStore> UnsavedStore;
    UnsavedSettingsKeeper* UnsavedKeeper = nullptr;
    std::unique_ptr<SettingsPair> LeftOver;
    QString LeftOverFile;
    // Made when first used (most sessions never open them), then kept, so
    // that each keeps its folder and file name between uses.
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* CompareDialog1 = nullptr;
    QPointer<ComparisonDialog> FileDifferences;
    ModuleLine* Line = nullptr;
    PortListRefresh* PortRefresh = nullptr;
    ModuleCommands* Module = nullptr;
    TAboutBox* AboutBox = nullptr;
    RecentFiles* Recent = nullptr;
    SheetCommands* Sheet = nullptr;
    // Ctrl+Z and the redo keys reach "Cofnij" and "Ponów" from a field
    // that has no typing of its own to take back.
    FieldUndoKeys* UndoKeys = nullptr;

    // The file last chosen in the open dialog; the save dialog proposes it.
    QString OpenedFileName;
    bool ProgrammingBusy = false;
};
