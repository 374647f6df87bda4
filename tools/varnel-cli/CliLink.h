#pragma once

#include "ConfigRecord.h"
#include "LinkExchange.h"
#include "LinkHost.h"
#include "ModuleReader.h"
#include "ProgrammingSequence.h"
#include "SettingsModel.h"

#include <QString>
#include <QStringList>

#include <memory>

// Exit status of a command whose module does not answer or whose port fails.
constexpr int ExitNoModule = 3;

// The module on one port, driven without a window: the same read-back and
// programming exchanges as the window's, with the window's messages written
// on standard error. The progress of a programming run is a bar of frames
// sent out of 27 when standard error is a terminal; otherwise nothing until
// the run ends.
class CliLink : public LinkHost {
public:
    explicit CliLink(QString portName, bool quiet);
    ~CliLink() override;

    enum class Result {
        Done,
        NoReply,
        PortFailed,
    };

    // Reads the module into image. On failure the reason has been printed.
    Result ReadModule(TModuleImage& image);
    // Programs the record as it is, with the copy before and the check after
    // as the plan says, as the window's "programuj" does; every step's line
    // has been printed.
    ProgrammingOutcome ProgramModule(const ProgrammingSequence::Plan& plan, const TConfigRecord& config);

    // A line as the window's information list would show it.
    void Say(const QString& text);

    // LinkHost
    int AddInfoLine(const QString& text) override;
    void ReplaceInfoLine(int index, const QString& text) override;
    QString PortName() const override { return m_portName; }
    void SetProgrammingBusy(bool) override {}
    void ShowLinkError(const QString& text) override;

private:
    void EndProgressLine();

    QString m_portName;
    bool m_quiet;
    bool m_terminal;
    bool m_progressShown = false;
    TProgramRecords m_records;
    std::unique_ptr<LinkExchange> m_link;
    std::unique_ptr<ProgrammingSequence> m_sequence;
};

class CliArguments;

// The value of --port; a command without it fails with the advice to choose
// a port, as an empty port field's error box gives it.
QString PortArgument(const CliArguments& args, const QString& command);
