/*
 * Finds and loads plug-in libraries by name through QPluginLoader and caches each loaded root
 * object in a process-wide table. PluginFolders returns the folders set by SetPluginFolders when
 * there are any; otherwise it returns the program's folder followed by the compile-time relative
 * plug-in folder. LoadPlugin tries those folders in order and stops at the first one that holds
 * the file, whether loading succeeds there or not.
 */
#include "ProgramPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace {

QStringList& FoldersGiven()
{
    // Function-local statics, created on first use.
    static QStringList folders;
    return folders;
}

QHash<QString, QObject*>& Loaded()
{
    static QHash<QString, QObject*> plugins;
    return plugins;
}

}  // namespace

QString PluginFileName(const QString& name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

QStringList PluginFolders()
{
    if (!FoldersGiven().isEmpty())
        return FoldersGiven();
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.path()};
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(VARNEL_PLUGIN_DIR_FROM_BIN)));
    // When both resolve to the same path, it is listed once.
    if (!folders.contains(installed))
        folders << installed;
    return folders;
}

void SetPluginFolders(const QStringList& folders)
{
    FoldersGiven() = folders;
    // Looked for again in the new folders (a library once loaded stays).
    Loaded().clear();
}

QObject* LoadPlugin(const QString& name, QString* problem)
{
    // A cache hit skips the file search; an unknown name gives nullptr from value().
    if (QObject* plugin = Loaded().value(name))
        return plugin;
    const QString file = PluginFileName(name);
    const QStringList folders = PluginFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // The loader goes out of scope without unload(), so the library and its instance stay
        // loaded.
        QPluginLoader loader(path);
        if (QObject* plugin = loader.instance()) {
            Loaded().insert(name, plugin);
            return plugin;
        }
        if (problem)
            *problem = QStringLiteral("Nie można wczytać pliku %1: %2")
                           .arg(QDir::toNativeSeparators(path), loader.errorString());
        // A file that is found but cannot be loaded ends the search; later folders are not tried.
        return nullptr;
    }
    if (problem) {
        QStringList shown;
        for (const QString& folder : folders)
            shown << QDir::toNativeSeparators(folder);
        *problem = QStringLiteral("Brak pliku %1 (szukano w: %2).").arg(file, shown.join(QStringLiteral(", ")));
    }
    return nullptr;
}
