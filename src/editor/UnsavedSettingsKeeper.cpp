/*
 * Saves the document's settings to the store through a single-shot timer. Model edits and resets
 * start it unless it already runs, and its timeout writes. A document turning unmodified stops the
 * timer and clears the store. A write failure is reported once until a write succeeds.
 */
#include "UnsavedSettingsKeeper.h"

#include "AppError.h"
#include "SettingsDocument.h"
#include "UnsavedSettings.h"

UnsavedSettingsKeeper::UnsavedSettingsKeeper(SettingsDocument& document, UnsavedSettingsStore& store,
                                             QObject* parent)
    : QObject(parent), m_document(document), m_store(store)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &UnsavedSettingsKeeper::write);
    connect(&document.model(), &SettingsModel::changed, this, &UnsavedSettingsKeeper::changed);
    connect(&document.model(), &SettingsModel::reset, this, &UnsavedSettingsKeeper::changed);
    connect(&document, &SettingsDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) {
            changed();
        } else {
            m_delay.stop();
            m_store.clear();
        }
    });
}

UnsavedSettingsKeeper::~UnsavedSettingsKeeper()
{
    flush();
}

void UnsavedSettingsKeeper::flush()
{
    if (m_delay.isActive()) {
        m_delay.stop();
        write();
    }
}

// Example: changes at 0, 300 and 700 ms give one write at 1000 ms; a change at 1200 ms gives the
// next write at 2200 ms.
void UnsavedSettingsKeeper::changed()
{
    // Typing goes on: the file is written a moment after the first change,
    // then again a moment after the next, not put off for as long as it lasts.
    if (!m_delay.isActive())
        m_delay.start();
}

void UnsavedSettingsKeeper::write()
{
    // The timer may fire after the edits were undone back to the file's state; then the store is
    // cleared instead of written.
    if (!m_document.modified()) {
        m_store.clear();
        return;
    }
    try {
        m_store.write({m_document.settings(), QDateTime::currentDateTime(), m_document.filePath()});
        m_failed = false;
    } catch (const AppError& error) {
        if (!m_failed)
            emit writeFailed(ErrorReason(error));
        m_failed = true;
    }
}
