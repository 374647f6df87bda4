#include "RecentFilesMenu.h"

#include "RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* before, RecentFiles& files, QObject* parent)
    : QObject(parent), m_menu(menu), m_before(before), m_files(files)
{
    // The entries show their folder as a tooltip; the other entries' tooltips
    // are their captions, which a menu does not show.
    m_menu->setToolTipsVisible(true);
    connect(&m_files, &RecentFiles::changed, this, &RecentFilesMenu::rebuild);
    connect(m_menu, &QMenu::aboutToShow, &m_files, &RecentFiles::reload);
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // An entry may be rebuilt away while its own click is being handled.
    for (QAction* entry : std::as_const(m_entries)) {
        m_menu->removeAction(entry);
        entry->setParent(nullptr);
        entry->deleteLater();
    }
    m_entries.clear();

    const QStringList files = m_files.files();
    if (files.isEmpty())
        return;

    QAction* separator = new QAction(m_menu);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("RecentFilesSeparator"));
    m_menu->insertAction(m_before, separator);
    m_entries << separator;

    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), m_menu);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { emit chosen(path); });
        m_menu->insertAction(m_before, entry);
        m_entries << entry;
    }
}
