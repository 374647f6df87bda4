// Loads the program's plug-ins named on its command line the way the program
// does, from the folders the program searches beside its own file, and prints
// one line for each: "NAME: ok" or "NAME: " and what went wrong.
#include "ProgramPlugins.h"
#include "SheetPrinterPlugin.h"
#include "ZipWriterPlugin.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (const QString& name : QCoreApplication::arguments().mid(1)) {
        QString problem;
        const bool loaded = name == ZipWriterPluginName ? LoadPluginAs<ZipWriterPlugin>(name, &problem) != nullptr
                                                        : LoadPluginAs<SheetPrinterPlugin>(name, &problem) != nullptr;
        std::printf("%s: %s\n", qPrintable(name), loaded ? "ok" : problem.toUtf8().constData());
        if (!loaded)
            status = 1;
    }
    return status;
}
