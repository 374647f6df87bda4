#pragma once

#include "ConfigRecord.h"
#include "ModuleLine.h"
#include "ProgrammingSequence.h"

#include <QObject>
#include <QString>

// Exit status of a command whose module does not answer or whose port fails.
constexpr int ExitNoModule = 3;

// The module on one port, driven without a window: the line the window uses,
// with the window's messages written on standard error. The progress of a
// programming run is a bar of frames sent out of 27 when standard error is a
// terminal; otherwise nothing until the run ends.
class CliLink : public QObject {
public:
    CliLink(QString portName, bool quiet);

    enum class Result {
        Done,
        NoReply,
        PortFailed,
    };

    // Reads the module into image. On failure the reason has been printed.
    Result ReadModule(TModuleImage& image, ModuleLine::ReadPurpose purpose);
    // Programs the record as it is, with the copy before and the check after
    // as the plan says, as the window's "programuj" does; every step's line
    // has been printed.
    ProgrammingOutcome ProgramModule(const ProgrammingSequence::Plan& plan, const TConfigRecord& config);
    // Waits until the run the line has started ends (a series' row).
    ProgrammingOutcome WaitForProgramming();

    ModuleLine& line() { return m_line; }

    // A line as the window's information list would show it.
    void Say(const QString& text);

private:
    void AddLine(const QString& text);
    void ShowProgress();
    void ShowLinkError(const QString& text);
    void EndProgressLine();

    QString m_portName;
    bool m_quiet;
    bool m_terminal;
    bool m_progressShown = false;
    TModuleImage m_image{};
    ModuleLine m_line;
};

class CliArguments;
struct CliOption;

// The option --port (-p) with the advice on choosing a port when its value is empty.
CliOption PortOption();

// The value of --port; a command without it fails with the advice to choose
// a port, as an empty port field's error box gives it.
QString PortArgument(const CliArguments& args, const QString& command);
