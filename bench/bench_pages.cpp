// The cost of one page load, one page store, one save and one open of a
// settings file in the program's main window (shown), for records with every
// text filled. Each operation is timed on its own many times; medians.
//
//   bench_pages [rounds]     (default 300)
#include "BenchFigures.h"

#include "ConfigRecord.h"
#include "MainWindow.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "SettingsPages.h"
#include "TextCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// Every counted text at its full length, with Polish letters; numbers and
// flags set so that the load has checks and spins to change.
TConfigRecord FilledRecord(QChar mark)
{
    TConfigRecord config{};
    SetConfigDefaults(config);
    const QString letters = QStringLiteral("zażółć gęślą jaźń ") + mark;
    const auto text = [&](int length) { return letters.repeated(8).left(length); };
    for (auto& input : config.InputSmsText)
        for (auto& slot : input)
            TextToCounted(text(36), slot);
    for (auto& source : config.SpecialSmsText)
        for (auto& slot : source)
            TextToCounted(text(36), slot);
    for (int u = 0; u < 4; ++u)
        TextToCounted(QStringLiteral("+4860010020%1").arg(u), config.UserPhone[u]);
    TextToCounted(QStringLiteral("1234"), config.SimPin);
    TextToCounted(QStringLiteral("+48601000310"), config.SmsCentre);
    TextToCounted(QStringLiteral("4321"), config.SmsAccessCode);
    config.OptionFlags = mark == u'A' ? 0x3F : 0x15;
    config.ClipUserActions = mark == u'A' ? 0x83 : 0x14;
    config.ClipUnknownActions = mark == u'A' ? 0x05 : 0x22;
    for (int o = 0; o < 2; ++o) {
        config.OutputOnCode[o][0] = 'A';
        config.OutputOnCode[o][1] = char('1' + o);
        config.OutputOffCode[o][0] = 'B';
        config.OutputOffCode[o][1] = char('1' + o);
    }
    for (int n = 0; n < 8; ++n) {
        config.InputReactionTime[n] = static_cast<std::uint8_t>(mark.unicode() + n);
        config.InputLockTime[n] = static_cast<std::uint8_t>(mark.unicode() - n);
    }
    return config;
}

TUserDirectory FilledUsers()
{
    TUserDirectory users{};
    for (auto& entry : users.Entry) {
        TextToCounted(QStringLiteral("Użytkownik z pełnym imieniem 30").left(30), entry.Name);
        TextToCounted(QStringLiteral("notatka ").repeated(40).left(250), entry.Note);
    }
    return users;
}

double MedianUs(int rounds, const std::function<void(int)>& operation)
{
    std::vector<double> us;
    us.reserve(rounds);
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        operation(i);
        us.push_back(clock.nsecsElapsed() / 1e3);
    }
    return Median(us);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    TProgramRecords programRecords;
    TGlownaF window(programRecords);
    SettingsDocument& document = window.document();
    SettingsModel& model = document.model();
    window.show();
    for (QElapsedTimer wait; !wait.isValid() || (!window.windowHandle()->isExposed() && wait.elapsed() < 5000);) {
        if (!wait.isValid())
            wait.start();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    SettingsPages* pages = window.pages();
    // Every page shown once, so that every control is made and loads and stores reach them all.
    for (int i = pages->count() - 1; i >= 0; --i)
        pages->setCurrentIndex(i);
    QApplication::processEvents();
    const TConfigRecord records[2] = {FilledRecord(u'A'), FilledRecord(u'B')};
    const TUserDirectory users = FilledUsers();
    model.loadUsers(users);

    // Loads alternate between two records, so that every load changes every
    // control; then the same record again, as a reload of unchanged settings.
    const double load = MedianUs(rounds, [&](int i) { model.loadConfig(records[i % 2]); });
    const double reload = MedianUs(rounds, [&](int) { model.loadConfig(records[0]); });
    TConfigRecord target = records[0];
    const double store = MedianUs(rounds, [&](int) { model.storeConfigInto(target); });

    // The floor of a load that changes every text: Qt's own cost of setting
    // the 28 SMS texts, alternately, on line edits of the same width.
    QWidget bare;
    QLineEdit* edits[28];
    for (QLineEdit*& edit : edits) {
        edit = new QLineEdit(&bare);
        edit->setFixedWidth(281);
    }
    bare.show();
    QApplication::processEvents();
    QString texts[2][28];
    for (int r = 0; r < 2; ++r)
        for (int t = 0; t < 28; ++t)
            texts[r][t] = CountedToText(t < 16 ? records[r].InputSmsText[t / 2][t % 2] : records[r].SpecialSmsText[(t - 16) / 2][t % 2]);
    const double textFloor = MedianUs(rounds, [&](int i) {
        for (int t = 0; t < 28; ++t)
            edits[t]->setText(texts[i % 2][t]);
    });

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ustawienia.orv"));
    // The commands' work without their dialogs: "Zapisz jako ..." and "Odczytaj ...".
    const double save = MedianUs(rounds, [&](int) {
        SaveSettingsFile(model.config(), path, model.users());
        document.setFile(path);
    });
    const QString other = folder.filePath(QStringLiteral("drugie.orv"));
    SaveSettingsFile(records[1], other, users);
    const double open = MedianUs(rounds, [&](int i) {
        SettingsPair settings = document.settings();
        LoadSettingsFile(i % 2 ? path : other, settings.config, settings.users);
        document.replace(QStringLiteral("odczyt z pliku"), settings);
    });

    std::printf("pages, %d rounds each, main window shown, every text filled (medians per operation)\n", rounds);
    ReportGoal("LoadPages, the same record again", reload, 50, " us");
    ReportGoal("LoadPages, every text changed", load, 50, " us");
    ReportGoal("StorePages", store, 50, " us");
    std::printf("  %-46s %9.1f us\n", "  floor: the same texts set on bare line edits", textFloor);
    std::printf("  %-46s %9.1f us\n", "save (write the file of the settings held)", save);
    std::printf("  %-46s %9.1f us\n", "open (read the file, one step of the history)", open);
    return 0;
}
