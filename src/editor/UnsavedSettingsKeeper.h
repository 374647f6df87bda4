#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class SettingsDocument;
class UnsavedSettingsStore;

// Keeps a document's settings in the store's file while they differ from the
// last file opened or saved (or from the start): written a moment after each
// change, written at once when the keeper ends, and removed as soon as they
// are saved or the difference is undone.
class UnsavedSettingsKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int DelayMs = 1000;

    UnsavedSettingsKeeper(SettingsDocument& document, UnsavedSettingsStore& store, QObject* parent = nullptr);
    // Writes what is still waiting for its moment.
    ~UnsavedSettingsKeeper() override;

    // Writes now when a write is waiting.
    void flush();

signals:
    // The file could not be written; sent once until a write succeeds again.
    void writeFailed(const QString& reason);

private:
    void changed();
    void write();

    SettingsDocument& m_document;
    UnsavedSettingsStore& m_store;
    QTimer m_delay;
    bool m_failed = false;
};
