#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class RecentFiles;

// Shows the recent files as numbered entries of a menu, in front of a given
// entry and after a separator of their own; with no recent files the menu has
// no entry of them at all. The list is read again whenever the menu opens.
class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    RecentFilesMenu(QMenu* menu, QAction* before, RecentFiles& files, QObject* parent = nullptr);

signals:
    void chosen(const QString& path);

private:
    void rebuild();

    QMenu* m_menu;
    QAction* m_before;
    RecentFiles& m_files;
    QList<QAction*> m_entries;
};
