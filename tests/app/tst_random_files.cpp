// Random file work in a shown main window, from fixed seeds: files opened
// through "Odczytaj ...", through the recent list and as the program's
// argument, saved through "Zapisz jako ..." (under a new name, over another
// file, over the file opened, into a folder that is gone, under a file, onto a
// folder's name), compared through "Porównaj z plikiem ...", steps taken back
// and given again, mixed with random edits of the pages and with files that
// go bad between the actions (cut short, bytes flipped, emptied, garbage, a
// stream of the wrong length, deleted while listed).
//
// After every action: a refused open or comparison changes nothing of the
// window (its settings, its file, its mark, its history) and says why in one
// plain box; an open shows the file's settings as the program's reader reads
// them, unmarked; a failed save says so, changes no file and leaves none
// behind, and a save writes what the window holds; the recent list holds each
// file once and only files; no dialog is left open and every action ends. At
// the end of a round the unsaved settings kept for the next start are those
// the window held. A failure prints the seed and the actions of the round.
//
// For a longer search by hand:
//   RANDOM_INPUT_SEEDS=1-200 RANDOM_INPUT_ACTIONS=80 ./tst_random_files
// and RANDOM_INPUT_TRACE=1 prints each action as it is taken.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "EnabledSettings.h"
#include "MainWindowUnderTest.h"
#include "PageInput.h"
#include "RandomPageInput.h"
#include "WindowInFolder.h"

#include "AppError.h"
#include "ComparisonDialog.h"
#include "RecentFiles.h"
#include "SettingsComparison.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "TestBytes.h"
#include "UnsavedSettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

QByteArray Stream(const SettingsPair& settings)
{
    return SettingsStream(settings.config, settings.users);
}

// The settings the program's own reader takes from the file; nothing when it
// refuses it.
std::optional<SettingsPair> ReadByProgram(const QString& path)
{
    SettingsPair settings = SettingsPair::StartUp();
    try {
        LoadSettingsFile(path, settings.config, settings.users);
        return settings;
    } catch (...) {
        return std::nullopt;
    }
}

// Everything under the folder: each file's bytes, each folder marked, by the
// path inside the folder.
QMap<QString, QByteArray> Tree(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(root).relativeFilePath(path),
                    it.fileInfo().isDir() ? QByteArrayLiteral("<folder>") : ReadWholeFile(path));
    }
    return tree;
}

QString Normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Why a box of the file work is not one an installer understands; empty when
// it is: captioned "Varnel", with a Polish sentence (the explanation under
// the system's message, or the message itself) and no placeholder left.
QString Unclear(const ShownBox& box)
{
    if (box.caption != QStringLiteral("Varnel"))
        return QStringLiteral("captioned \"%1\"").arg(box.caption);
    const QString line = box.informativeText.isEmpty() ? box.text : box.informativeText;
    if (line.trimmed().isEmpty())
        return QStringLiteral("no text");
    if (line.startsWith(QStringLiteral("Error")) || line.startsWith(QStringLiteral("Cannot")))
        return QStringLiteral("no Polish explanation: \"%1\"").arg(line);
    if (QRegularExpression(QStringLiteral("%\\d")).match(box.text + box.informativeText).hasMatch())
        return QStringLiteral("a placeholder left: \"%1\"").arg(box.text);
    return {};
}

// What of the window a refused command must leave as it was.
struct WindowState {
    QByteArray settings;
    QString file;
    bool modified = false;
    QString mark;
    int index = 0;
    int count = 0;
    int clean = 0;
    QString undoText;
    QString redoText;

    // The first thing that differs, named; empty when none does.
    QString differenceFrom(const WindowState& before) const
    {
        if (settings != before.settings)
            return QStringLiteral("the settings changed");
        if (file != before.file)
            return QStringLiteral("the file changed from \"%1\" to \"%2\"").arg(before.file, file);
        if (modified != before.modified || mark != before.mark)
            return QStringLiteral("the mark changed from \"%1\" to \"%2\"").arg(before.mark, mark);
        if (index != before.index || count != before.count || clean != before.clean || undoText != before.undoText
            || redoText != before.redoText)
            return QStringLiteral("the history changed: step %1 of %2 (clean %3, \"%4\") became %5 of %6 (clean %7, \"%8\")")
                .arg(before.index)
                .arg(before.count)
                .arg(before.clean)
                .arg(before.undoText)
                .arg(index)
                .arg(count)
                .arg(clean)
                .arg(undoText);
        return {};
    }
};

// Answers the next file dialog as a user does: the path typed key by key
// over the text of its name field and accepted through the dialog's own
// check; it must choose that one file. A dialog that keeps itself open (a
// folder's name opens the folder) is then cancelled.
class TypedFileAnswer {
public:
    explicit TypedFileAnswer(const QString& path)
        : m_answer([this, path](QFileDialog* dialog) {
              QApplication::processEvents();
              auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              name->selectAll();
              TypeText(name, path);
              // The list of names the field offers while typing goes away
              // once the name is whole.
              if (QCompleter* offered = name->completer())
                  offered->popup()->hide();
              static_cast<QDialog*>(dialog)->accept();
              m_taken = !dialog->isVisible();
              m_chosen = dialog->selectedFiles();
              if (!m_taken)
                  dialog->reject();
          })
    {
    }
    bool answered() const { return m_answer.answered(); }
    // The dialog closed with one file chosen.
    bool taken() const { return m_taken && m_chosen.size() == 1; }
    bool cancelled() const { return !m_taken; }

private:
    bool m_taken = false;
    QStringList m_chosen;
    DialogAnswer<QFileDialog> m_answer;
};

// Closes what is left modal when an action takes too long, so that a hang
// fails the round instead of the whole test.
class Watchdog {
public:
    explicit Watchdog(int ms)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            for (int i = 0; i < 5; ++i)
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
        });
        m_timer.start(ms);
    }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

const QStringList& NewNames()
{
    static const QStringList names{
        QStringLiteral("ustawienia.orv"),
        QStringLiteral("moje ustawienia.orv"),
        QStringLiteral("Zażółć gęślą jaźń.orv"),
        QStringLiteral("Łódź — biuro 2.orv"),
        QStringLiteral("klient_ŚĆŃ.orv"),
    };
    return names;
}

}  // namespace

class TestRandomFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_unsavedFolder;
    std::unique_ptr<RecentFiles> m_recent;
    std::unique_ptr<MainWindowUnderTest> m_window;
    std::optional<RandomPageInput> m_input;
    std::unique_ptr<AnsweredBoxes> m_boxes;
    QList<ShownSetting> m_controls;

    // The files an action may open, save over or damage.
    QStringList m_files;
    // The files this round saw opened or saved whole: the recent list's only candidates.
    QStringList m_used;
    // The settings the window held when it last opened or saved a file.
    SettingsPair m_cleanSettings;
    // The settings at each step of the history, as far as seen.
    QList<std::optional<SettingsPair>> m_steps;
    int m_index = 0;
    // The boxes of the file work (warnings of fields left too short aside).
    QList<ShownBox> m_fileBoxes;
    int m_counter = 0;

    QString path(const QString& name) const { return m_folder->filePath(name); }
    QString subfolder() const { return path(QStringLiteral("podfolder")); }
    RandomPageInput& input() { return *m_input; }
    QUndoStack& history() const { return m_window->document().history(); }

    QString markText() const { return m_window->findChild<QLabel*>(QStringLiteral("ModifiedMark"))->text(); }

    WindowState state() const
    {
        WindowState s;
        s.settings = Stream(m_window->ShownSettings());
        s.file = m_window->document().filePath();
        s.modified = m_window->document().modified();
        s.mark = markText();
        s.index = history().index();
        s.count = history().count();
        s.clean = history().cleanIndex();
        s.undoText = history().undoText();
        s.redoText = history().redoText();
        return s;
    }

    QString fresh(const QString& name)
    {
        QFileInfo info(name);
        return QStringLiteral("%1 %2.%3").arg(info.completeBaseName()).arg(++m_counter).arg(info.suffix());
    }
    QString anyFile()
    {
        return m_files.isEmpty() ? QString() : m_files.at(input().below(int(m_files.size())));
    }
    void forget(const QString& file)
    {
        m_files.removeAll(file);
    }
    void addFile(const QString& file)
    {
        if (!m_files.contains(file))
            m_files << file;
    }
    // A file the program reads whole, for damaging.
    QByteArray goodBytes()
    {
        for (int tries = 0; tries < 10; ++tries) {
            const QString file = anyFile();
            if (!file.isEmpty() && ReadByProgram(file))
                return ReadWholeFile(file);
        }
        return CompressSettings(EverythingFilled().config, EverythingFilled().users);
    }

    // What is wrong with the file boxes that came since `before`: other than
    // `expected` of them, or one that is not plain. Empty when nothing is.
    QString boxProblem(int before, int expected) const
    {
        const int came = int(m_fileBoxes.size()) - before;
        if (came != expected) {
            QStringList texts;
            for (int i = before; i < m_fileBoxes.size(); ++i)
                texts << m_fileBoxes.at(i).text;
            return QStringLiteral("%1 boxes came, %2 expected: %3")
                .arg(came)
                .arg(expected)
                .arg(texts.join(QStringLiteral(" | ")));
        }
        for (int i = before; i < m_fileBoxes.size(); ++i) {
            const QString why = Unclear(m_fileBoxes.at(i));
            if (!why.isEmpty())
                return QStringLiteral("an unclear box: %1").arg(why);
        }
        return {};
    }
    void activate()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // ---- The actions -------------------------------------------------------

    // A random edit through the controls of the pages.
    void edit()
    {
        input().act();
    }

    // A file opened by the route named; checks follow what the program's
    // reader makes of it.
    enum class Route { Menu,
                       Recent,
                       Argument };
    void open(Route route, const QString& file)
    {
        const WindowState before = state();
        const int boxesBefore = int(m_fileBoxes.size());
        const std::optional<SettingsPair> expected = ReadByProgram(file);
        const bool listedButGone = route == Route::Recent && !QFileInfo(file).isFile();

        if (route == Route::Menu) {
            TypedFileAnswer answer(file);
            m_window->findChild<QAction*>(QStringLiteral("Odczytaj3"))->trigger();
            QVERIFY2(answer.answered() && answer.taken(), "the open dialog did not take the file");
        } else if (route == Route::Recent) {
            const int at = int(m_recent->files().indexOf(Normalised(file)));
            QVERIFY(at >= 0);
            m_window->findChild<QAction*>(QStringLiteral("RecentFile%1").arg(at + 1))->trigger();
        } else {
            m_window->OpenFileAtStart(file);
            QTest::qWait(20);
        }
        activate();

        if (expected && !listedButGone) {
            const QString boxesWrong = boxProblem(boxesBefore, 0);
            QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
            // The window holds what its rules make of the file: every setting
            // as a window just started would hold it, each control showing it.
            const SettingsPair rules{StoredAfterOpening(expected->config), expected->users};
            const QString other = FirstDifferentSetting(m_window->ShownSettings(), rules);
            QVERIFY2(other.isEmpty(), qPrintable(QStringLiteral("%1 is not the file's").arg(other)));
            const QString differs = Disagreement(m_controls, rules, QStringLiteral("the file opened"),
                                                 &m_window->document().model());
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
            QCOMPARE(m_window->document().filePath(), file);
            QVERIFY2(!m_window->document().modified(), "a file just opened is marked as changed");
            QCOMPARE(m_recent->files().value(0), Normalised(file));
            m_cleanSettings = m_window->ShownSettings();
            m_used << Normalised(file);
        } else {
            const QString boxesWrong = boxProblem(boxesBefore, 1);
            QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
            const QString differs = state().differenceFrom(before);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("a refused open: %1").arg(differs)));
            if (listedButGone)
                QVERIFY2(!m_recent->files().contains(Normalised(file)), "a file gone stays in the recent list");
        }
    }

    void openThroughMenu()
    {
        QString file = anyFile();
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        input().note(QStringLiteral("open \"%1\" through the menu").arg(QFileInfo(file).fileName()));
        open(Route::Menu, file);
    }
    void openRecent()
    {
        const QStringList listed = m_recent->files();
        if (listed.isEmpty())
            return;
        const QString file = listed.at(input().below(int(listed.size())));
        input().note(QStringLiteral("open recent \"%1\"").arg(QFileInfo(file).fileName()));
        open(Route::Recent, file);
    }
    void openAsArgument()
    {
        QString file = anyFile();
        if (input().chance(20))
            file = path(QStringLiteral("katalog.orv"));
        if (file.isEmpty())
            return;
        input().note(QStringLiteral("start with \"%1\"").arg(QFileInfo(file).fileName()));
        open(Route::Argument, file);
    }

    // "Zapisz jako ..." into the target; whether it can succeed is known
    // from where it lies.
    void save(const QString& typed, const QString& what)
    {
        input().note(QStringLiteral("save as \"%1\" (%2)").arg(QDir(m_folder->path()).relativeFilePath(typed), what));
        // A name typed without its suffix gets ".orv".
        const QString target = QFileInfo(typed).suffix().isEmpty() && !QFileInfo(typed).isDir()
                                   ? typed + QStringLiteral(".orv")
                                   : typed;
        const WindowState before = state();
        const QMap<QString, QByteArray> treeBefore = Tree(m_folder->path());
        const int boxesBefore = int(m_fileBoxes.size());
        const QFileInfo info(target);
        const bool folderName = info.isDir();
        const bool canSucceed = !folderName && QFileInfo(info.absolutePath()).isDir();

        TypedFileAnswer answer(typed);
        m_window->findChild<QAction*>(QStringLiteral("Zapiszjako2"))->trigger();
        QVERIFY2(answer.answered(), "the save dialog did not come");
        activate();

        const QMap<QString, QByteArray> treeAfter = Tree(m_folder->path());
        if (answer.cancelled()) {
            QVERIFY2(folderName, "the save dialog refused a file's name");
            input().noteResult(QStringLiteral("the dialog opened the folder; cancelled"));
            const QString boxesWrong = boxProblem(boxesBefore, 0);
            QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
            QVERIFY2(treeAfter == treeBefore, "a cancelled save changed the folder");
            const QString differs = state().differenceFrom(before);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("a cancelled save: %1").arg(differs)));
            return;
        }
        QVERIFY2(answer.taken(), "the save dialog chose other than the one file typed");
        if (!canSucceed) {
            const QString boxesWrong = boxProblem(boxesBefore, 1);
            QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
            QVERIFY2(!m_fileBoxes.last().informativeText.isEmpty(), "a failed save says no reason");
            QVERIFY2(treeAfter == treeBefore, "a failed save changed or left a file");
            const QString differs = state().differenceFrom(before);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("a failed save: %1").arg(differs)));
            return;
        }
        const QString boxesWrong = boxProblem(boxesBefore, 0);
        QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
        const std::optional<SettingsPair> saved = ReadByProgram(target);
        QVERIFY2(saved, "the saved file cannot be opened");
        QCOMPARE(Stream(*saved), before.settings);
        QCOMPARE(Stream(m_window->ShownSettings()), before.settings);
        const QString differs =
            Disagreement(m_controls, *saved, QStringLiteral("the file saved"), &m_window->document().model());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Nothing else in the folder changed.
        QMap<QString, QByteArray> others = treeAfter;
        const QString relative = QDir(m_folder->path()).relativeFilePath(target);
        others.remove(relative);
        QMap<QString, QByteArray> othersBefore = treeBefore;
        othersBefore.remove(relative);
        QVERIFY2(others == othersBefore, "a save changed another file");
        QCOMPARE(m_window->document().filePath(), target);
        QVERIFY2(!m_window->document().modified(), "a file just saved is marked as changed");
        QCOMPARE(m_recent->files().value(0), Normalised(target));
        m_cleanSettings = *saved;
        m_used << Normalised(target);
        addFile(target);
    }

    void saveSomewhere()
    {
        const int roll = input().below(100);
        if (roll < 25) {
            QString name = fresh(NewNames().at(input().below(int(NewNames().size()))));
            if (m_counter % 4 == 0)
                name.chop(4);  // typed without ".orv"
            save(input().chance(30) ? QDir(subfolder()).filePath(name) : path(name), QStringLiteral("a new name"));
        } else if (roll < 45) {
            const QString file = anyFile();
            if (!file.isEmpty() && QFileInfo(file).isFile())
                save(file, QStringLiteral("over a file"));
        } else if (roll < 65) {
            const QString opened = m_window->document().filePath();
            if (!opened.isEmpty())
                save(opened, QStringLiteral("over the file opened"));
        } else if (roll < 75) {
            save(path(QStringLiteral("nie ma/plik.orv")), QStringLiteral("a folder that is gone"));
        } else if (roll < 85) {
            const QString file = anyFile();
            if (!file.isEmpty() && QFileInfo(file).isFile())
                save(file + QStringLiteral("/w środku.orv"), QStringLiteral("under a file"));
        } else {
            save(path(QStringLiteral("katalog.orv")), QStringLiteral("a folder's name"));
        }
    }

    void compare()
    {
        const QString file = anyFile();
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        input().note(QStringLiteral("compare with \"%1\"").arg(QFileInfo(file).fileName()));
        const WindowState before = state();
        const int boxesBefore = int(m_fileBoxes.size());
        const std::optional<SettingsPair> expected = ReadByProgram(file);

        TypedFileAnswer answer(file);
        m_window->findChild<QAction*>(QStringLiteral("Porownajzplikiem1"))->trigger();
        QVERIFY2(answer.answered() && answer.taken(), "the comparison dialog did not take the file");
        auto* differences = m_window->findChild<ComparisonDialog*>();
        const bool listed = differences && differences->isVisible();
        if (differences) {
            differences->close();
            QTest::qWait(0);
        }
        activate();

        const QString differs = state().differenceFrom(before);
        QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("a comparison: %1").arg(differs)));
        if (!expected) {
            const QString boxesWrong = boxProblem(boxesBefore, 1);
            QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
            QVERIFY(!listed);
            return;
        }
        const bool same = CompareSettings(m_window->ShownSettings(), *expected).isEmpty();
        const QString boxesWrong = boxProblem(boxesBefore, same ? 1 : 0);
        QVERIFY2(boxesWrong.isEmpty(), qPrintable(boxesWrong));
        if (same)
            QCOMPARE(m_fileBoxes.last().text, QStringLiteral("Okno i plik zawierają te same ustawienia."));
        QCOMPARE(listed, !same);
    }

    // "Cofnij" or "Ponów" from the menu "Edycja": the settings of the step
    // it leads to, as seen when the history stood there.
    void step(bool back)
    {
        input().note(back ? QStringLiteral("Edycja → Cofnij") : QStringLiteral("Edycja → Ponów"));
        const int index = history().index();
        const bool can = back ? history().canUndo() : history().canRedo();
        m_window->findChild<QAction*>(back ? QStringLiteral("Cofnij1") : QStringLiteral("Ponow1"))->trigger();
        RandomPageInput::settle();
        const int expected = can ? index + (back ? -1 : 1) : index;
        QCOMPARE(history().index(), expected);
        if (expected < m_steps.size() && m_steps.at(expected)) {
            const QString other = FirstDifferentSetting(m_window->ShownSettings(), *m_steps.at(expected));
            QVERIFY2(other.isEmpty(),
                     qPrintable(QStringLiteral("the step taken gives %1 other than the history held there").arg(other)));
        }
    }

    // A file goes bad, or away, between two actions, as files do on site.
    void damage()
    {
        const int roll = input().below(100);
        QString file = anyFile();
        const bool replace = !file.isEmpty() && QFileInfo(file).isFile() && input().chance(30);
        if (!replace)
            file = path(fresh(QStringLiteral("zły.orv")));
        const QString name = QDir(m_folder->path()).relativeFilePath(file);
        QByteArray bytes;
        bool mustBeRefused = true;
        if (roll < 20) {
            bytes = goodBytes();
            bytes.truncate(input().below(int(bytes.size())));
            input().note(QStringLiteral("\"%1\" cut to %2 bytes").arg(name).arg(bytes.size()));
        } else if (roll < 38) {
            bytes = goodBytes();
            for (int n = 1 + input().below(3); n > 0; --n) {
                const int at = input().below(int(bytes.size()));
                bytes[at] = char(bytes[at] ^ (1 + input().below(255)));
            }
            mustBeRefused = false;
            input().note(QStringLiteral("\"%1\" with bytes flipped").arg(name));
        } else if (roll < 46) {
            input().note(QStringLiteral("\"%1\" emptied").arg(name));
        } else if (roll < 56) {
            for (int n = 1 + input().below(3000); n > 0; --n)
                bytes += char(input().below(256));
            mustBeRefused = false;  // garbage may begin as a stream, but never ends as one
            input().note(QStringLiteral("\"%1\" filled with garbage").arg(name));
        } else if (roll < 68) {
            const int length = 1 + input().below(int(SettingsStreamSize) - 1);
            bytes = Deflate(Stream(EverythingFilled()).left(length));
            input().note(QStringLiteral("\"%1\" a stream of %2 bytes").arg(name).arg(length));
        } else if (roll < 78) {
            QByteArray plain = Stream(EverythingFilled());
            for (int n = 1 + input().below(400); n > 0; --n)
                plain += char(input().below(256));
            bytes = Deflate(plain);
            mustBeRefused = false;
            input().note(QStringLiteral("\"%1\" a stream of %2 bytes").arg(name).arg(plain.size()));
        } else if (roll < 90) {
            const QStringList listed = m_recent->files();
            if (listed.isEmpty())
                return;
            const QString gone = listed.at(input().below(int(listed.size())));
            input().note(QStringLiteral("\"%1\" deleted while listed").arg(QDir(m_folder->path()).relativeFilePath(gone)));
            QFile::remove(gone);
            forget(gone);
            return;
        } else if (QFileInfo(subfolder()).isDir()) {
            input().note(QStringLiteral("\"podfolder\" removed with its files"));
            QDir(subfolder()).removeRecursively();
            for (const QString& f : QStringList(m_files))
                if (f.startsWith(subfolder() + u'/'))
                    forget(f);
            return;
        } else {
            input().note(QStringLiteral("\"podfolder\" made"));
            QVERIFY(QDir().mkpath(subfolder()));
            return;
        }
        QVERIFY(WriteWholeFile(file, bytes));
        addFile(file);
        if (mustBeRefused)
            QVERIFY2(!ReadByProgram(file), "the program's reader takes a damaged file");
    }

    // ---- After every action ------------------------------------------------

    void checkWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY2(!modal, qPrintable(QStringLiteral("left open: %1").arg(modal ? modal->metaObject()->className() : "")));

        const SettingsPair shown = m_window->ShownSettings();
        // Settings the file holds are not kept as unsaved (changed ones are,
        // a moment later).
        if (!m_window->document().modified())
            QVERIFY2(QDir(m_unsavedFolder->path()).entryList({QStringLiteral("niezapisane-*.orv")}, QDir::Files).isEmpty(),
                     "settings not changed are kept as unsaved");
        const QString differs =
            Disagreement(m_controls, shown, QStringLiteral("the window"), &m_window->document().model());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));

        const QString file = m_window->document().filePath();
        const bool modified = m_window->document().modified();
        // Unmarked, the window holds what it held when it last opened or
        // saved a file (the slots beyond a text's length hold no value).
        const QString other = FirstDifferentSetting(shown, m_cleanSettings);
        QVERIFY2(modified || other.isEmpty(),
                 qPrintable(QStringLiteral("%1 differs from the file's but is not marked as changed").arg(other)));
        const QString mark = !modified        ? QString()
                             : file.isEmpty() ? QStringLiteral("zmienione")
                                              : QFileInfo(file).fileName() + QStringLiteral(" *");
        QCOMPARE(markText(), mark);

        const QStringList listed = m_recent->files();
        QStringList entries;
        for (int i = 1; auto* entry = m_window->findChild<QAction*>(QStringLiteral("RecentFile%1").arg(i)); ++i)
            entries << entry->data().toString();
        QCOMPARE(entries, listed);
        for (const QString& entry : listed) {
            QVERIFY2(listed.count(entry) == 1, qPrintable(QStringLiteral("listed twice: %1").arg(entry)));
            QVERIFY2(!QFileInfo(entry).isDir(), qPrintable(QStringLiteral("a folder listed: %1").arg(entry)));
            QVERIFY2(m_used.contains(entry), qPrintable(QStringLiteral("listed, never opened or saved: %1").arg(entry)));
        }

        // The settings at each step, for the steps taken back and given
        // again; the steps passed over by one action are not known.
        const int index = history().index();
        m_steps.resize(history().count() + 1);
        for (int i = m_index + 1; i < index; ++i)
            m_steps[i].reset();
        m_steps[index] = shown;
        m_index = index;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("VarnelTest"));
        QCoreApplication::setApplicationName(QStringLiteral("VarnelTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        WindowInFolder::ListOnePort();
    }
    void init()
    {
        QSettings().clear();
        m_folder = std::make_unique<QTemporaryDir>();
        m_unsavedFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid() && m_unsavedFolder->isValid());
        m_recent = std::make_unique<RecentFiles>();
        m_window = std::make_unique<MainWindowUnderTest>();
        m_window->setRecentFiles(m_recent.get());
        m_window->KeepUnsavedSettings(m_unsavedFolder->path());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_input.emplace(m_window->pages());
        m_boxes = std::make_unique<AnsweredBoxes>();
        m_boxes->onShown = [this](const ShownBox& box) {
            m_input->noteResult(QStringLiteral("box \"%1\" \"%2\"").arg(box.text, box.informativeText));
            if (!LeaveCheckTexts().contains(box.text))
                m_fileBoxes << box;
        };
        m_files.clear();
        m_used.clear();
        m_steps.clear();
        m_index = 0;
        m_fileBoxes.clear();
        m_counter = 0;
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_input && m_input->hasTrail())
            qInfo().noquote() << m_input->trail();
        m_boxes.reset();
        m_input.reset();
        m_window.reset();
        m_recent.reset();
        m_unsavedFolder.reset();
        m_folder.reset();
    }

    void fileWorkKeepsTheSettings_data()
    {
        // 119 once took back a step that had shortened a text to a text
        // that never was: typing taken back had left the slots beyond it.
        AddRandomInputRows({1, 2, 3, 4, 119});
    }
    void fileWorkKeepsTheSettings()
    {
        QFETCH(quint32, seed);
        input().start(seed);
        QStringList missing;
        m_controls = ShownSettings(m_window->pages(), missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));

        // The settings of the round saved by the program, the two sample
        // files, a folder named as a settings file.
        const SettingsPair start = OpenedForSeed(seed).settings;
        SaveSettingsFile(start.config, path(QStringLiteral("start.orv")), start.users);
        addFile(path(QStringLiteral("start.orv")));
        for (const char* name : {"sample.orv", "every-kind.orv"}) {
            QVERIFY(QFile::copy(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + QLatin1String(name), path(QLatin1String(name))));
            QFile(path(QLatin1String(name))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            addFile(path(QLatin1String(name)));
        }
        QVERIFY(QDir().mkpath(path(QStringLiteral("katalog.orv"))));
        QVERIFY(QDir().mkpath(subfolder()));
        m_cleanSettings = m_window->ShownSettings();
        input().note(QStringLiteral("open \"start.orv\" through the menu"));
        open(Route::Menu, path(QStringLiteral("start.orv")));
        if (QTest::currentTestFailed())
            return;
        checkWindow();

        for (int i = RandomInputActions(60); i > 0 && !QTest::currentTestFailed(); --i) {
            Watchdog watchdog(20000);
            const int roll = input().below(100);
            if (roll < 30)
                edit();
            else if (roll < 42)
                openThroughMenu();
            else if (roll < 50)
                openRecent();
            else if (roll < 54)
                openAsArgument();
            else if (roll < 68)
                saveSomewhere();
            else if (roll < 74)
                compare();
            else if (roll < 84)
                step(input().chance(60));
            else
                damage();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!watchdog.fired(), "an action did not end");
            checkWindow();
        }
        if (QTest::currentTestFailed())
            return;

        // The window closed: what it held unsaved is kept for the next start.
        const WindowState last = state();
        m_window.reset();
        const QStringList kept = QDir(m_unsavedFolder->path()).entryList({QStringLiteral("niezapisane-*.orv")}, QDir::Files);
        if (!last.modified) {
            QVERIFY2(kept.isEmpty(), "saved settings are kept as unsaved");
            return;
        }
        QCOMPARE(kept.size(), 1);
        const UnsavedSettings unsaved =
            DecodeUnsavedSettings(ReadWholeFile(QDir(m_unsavedFolder->path()).filePath(kept.first())));
        QCOMPARE(Stream(unsaved.settings), last.settings);
        QCOMPARE(unsaved.filePath, last.file);
    }
};

QTEST_MAIN(TestRandomFiles)
#include "tst_random_files.moc"
