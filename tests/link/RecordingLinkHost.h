#pragma once

#include "ConfigRecord.h"
#include "LinkHost.h"

#include <QList>
#include <QStringList>

// The window's side of the link for tests: the records the window hands to
// the exchange, an information list of at most 7 lines, a record of
// everything the exchange asked of it, and a record to store into the
// settings when the pages are stored.
class RecordingLinkHost : public LinkHost {
public:
    TProgramRecords records;  // the window's records, zero-filled
    QString port;
    bool numbersValid = true;
    TConfigRecord pages{};  // what "the pages" hold

    QStringList lines;     // the information list as shown
    QStringList added;     // every line ever added
    QStringList progress;  // every rewrite of a line
    QList<bool> busyCalls;
    QStringList errors;
    int stores = 0;
    int loads = 0;
    TConfigRecord loadedPages{};  // the settings as they were when the pages were loaded

    int AddInfoLine(const QString& text) override
    {
        if (lines.size() >= 7)
            lines.removeFirst();
        lines << text;
        added << text;
        return int(lines.size()) - 1;
    }
    void ReplaceInfoLine(int index, const QString& text) override
    {
        lines[index] = text;
        progress << text;
    }
    QString PortName() const override { return port; }
    bool UsersNumbersValid() const override { return numbersValid; }
    void StorePages() override
    {
        ++stores;
        records.Config = pages;
    }
    void LoadPagesAfterReadBack() override
    {
        ++loads;
        loadedPages = records.Config;
    }
    void SetProgrammingBusy(bool busy) override { busyCalls << busy; }
    void ShowLinkError(const QString& text) override { errors << text; }
};
