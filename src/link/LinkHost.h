#pragma once

#include <QString>

// What the programming and read-back exchanges need of the face that drives
// them: the information list, the port's name, the busy state and the error
// box. The settings themselves are handed to the exchange and handed back by
// it. The main window implements it; everything runs on the UI thread.
class LinkHost {
public:
    virtual ~LinkHost() = default;

    // Appends a line to the information list (at most 7 lines kept); returns its index.
    virtual int AddInfoLine(const QString& text) = 0;
    // Rewrites the line at the index in place (the progress line).
    virtual void ReplaceInfoLine(int index, const QString& text) = 0;

    // The text of the port field.
    virtual QString PortName() const = 0;

    // Busy: hourglass cursor and both link buttons disabled; not busy undoes it.
    // Called with the same value twice in a row changes nothing the second time.
    virtual void SetProgrammingBusy(bool busy) = 0;

    // Shows an error box captioned with the program's title (serial errors).
    virtual void ShowLinkError(const QString& text) = 0;
};
