#pragma once

#include <QObject>
#include <QStringList>

// The settings files last opened or saved, the most recent first, remembered
// between starts in the application's settings (QSettings with the
// organisation and application names of the program entry).
class RecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int Limit = 8;

    // Reads the remembered list.
    explicit RecentFiles(QObject* parent = nullptr);

    QStringList files() const { return m_files; }

    // Puts the file first (once, however often it was used) and keeps at most
    // Limit files.
    void add(const QString& path);
    void remove(const QString& path);

    // Reads the remembered list again, as another running window may have
    // changed it.
    void reload();

signals:
    void changed();

private:
    void replace(const QStringList& files);

    QStringList m_files;
};
