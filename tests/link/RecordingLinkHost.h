#pragma once

#include "ConfigRecord.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkHost.h"

#include <QList>
#include <QStringList>

// The window's side of the link for tests: the records the window keeps, an
// information list of at most 7 lines, a record of everything the exchange
// asked of it, and the settings "programuj" hands to the exchange.
class RecordingLinkHost : public LinkHost {
public:
    TProgramRecords records;  // the window's records, zero-filled
    QString port;
    TConfigRecord pages{};  // what the window shows and "programuj" sends

    QStringList lines;     // the information list as shown
    QStringList added;     // every line ever added
    QStringList progress;  // every rewrite of a line
    QList<bool> busyCalls;
    QStringList errors;
    int loads = 0;
    TConfigRecord loadedPages{};  // the settings a read-back handed over

    // Takes the settings of each read-back as the window does: decoded over
    // the settings it holds.
    void watch(LinkExchange& link)
    {
        QObject::connect(&link, &LinkExchange::moduleRead, [this](const TModuleImage& image) {
            ++loads;
            DecodeImage(image, records.Config);
            loadedPages = records.Config;
        });
    }
    // "programuj" of the settings the window shows.
    void program(LinkExchange& link) { link.program(pages); }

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
    void SetProgrammingBusy(bool busy) override { busyCalls << busy; }
    void ShowLinkError(const QString& text) override { errors << text; }
};
