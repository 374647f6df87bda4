// Times the settings sheet of a pair with every text and number filled: the
// description, the sheet's rows, the layout and the PDF written to a file, as
// the command "Zapisz jako PDF ..." and the command line do it. Prints the
// figures against the aim of 0.3 s for one sheet.
#include "../tests/sheet/FullSettings.h"

#include "SettingsDescription.h"
#include "SheetDocument.h"
#include "SheetPdf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double AimMs = 300;
constexpr int Runs = 15;

double Milliseconds(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    const SettingsPair pair = FullSettings();
    const SheetHeading heading{ProgramNameAndVersion(), QDate::currentDate(), QStringLiteral("pelny.orv")};

    // The first sheet pays for loading the fonts; it is shown apart.
    QElapsedTimer clock;
    clock.start();
    SaveSheetPdf(BuildSheet(DescribeSettings(pair), heading), path);
    const double firstMs = Milliseconds(clock);

    std::vector<double> whole, describe;
    for (int run = 0; run < Runs; ++run) {
        clock.restart();
        const SheetDocument sheet = BuildSheet(DescribeSettings(pair), heading);
        describe.push_back(Milliseconds(clock));
        SaveSheetPdf(sheet, path);
        whole.push_back(Milliseconds(clock));
    }
    std::sort(whole.begin(), whole.end());
    std::sort(describe.begin(), describe.end());
    const double median = whole[whole.size() / 2];

    std::printf("sheet of every field filled: %lld bytes of PDF\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("  first sheet (fonts loaded):   %8.1f ms  (%.2f of the aim of %.0f ms)\n", firstMs, firstMs / AimMs, AimMs);
    std::printf("  median of %d sheets:          %8.1f ms  (%.2f of the aim)\n", Runs, median, median / AimMs);
    std::printf("  slowest of %d sheets:         %8.1f ms  (%.2f of the aim)\n", Runs, whole.back(), whole.back() / AimMs);
    std::printf("  of which description + rows: %8.2f ms (median)\n", describe[describe.size() / 2]);
    return 0;
}
