#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The program's plug-ins: parts of the program kept in libraries of their own
// and loaded the first time they are used, so that the program starts without
// the libraries they need (Qt Print Support for printing, libzip for the
// support report). A plug-in is looked for beside the program (a build tree,
// Windows) and in the program's library folder (lib/varnel beside bin when
// installed on Linux).

// The file of the plug-in of that name: "varnel-zip" is varnel-zip.so on
// Linux, varnel-zip.dll on Windows.
QString PluginFileName(const QString& name);

// The folders searched, in order.
QStringList PluginFolders();
// Folders to search in place of the program's own; an empty list restores them.
// Plug-ins are looked for again on their next use. Tests give the build
// tree's folder, or an empty one.
void SetPluginFolders(const QStringList& folders);

// The plug-in's object once loaded; a plug-in stays loaded until the program
// ends, and a second call returns the same object. On failure nullptr, with
// what went wrong in problem, in Polish: the file is not there, or it could
// not be loaded (with the system's words).
QObject* LoadPlugin(const QString& name, QString* problem);

// The plug-in's object as its interface; nullptr, with the problem, when it
// cannot be loaded or does not offer the interface.
template <class Interface>
Interface* LoadPluginAs(const QString& name, QString* problem)
{
    QObject* plugin = LoadPlugin(name, problem);
    if (!plugin)
        return nullptr;
    auto* offered = qobject_cast<Interface*>(plugin);
    if (!offered && problem)
        *problem = QStringLiteral("Plik %1 nie jest właściwą wtyczką programu.").arg(PluginFileName(name));
    return offered;
}
