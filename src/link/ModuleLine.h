#pragma once

#include "ConfigRecord.h"
#include "LinkHost.h"
#include "ModuleReader.h"
#include "ProgrammingSequence.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LinkExchange;

// The line to the module, as every face uses it: the port, the programming
// and read-back exchanges, the reads into an image of its own and the
// copy → program → check sequence, with one state. What the line has to say
// comes out as signals: lines for the information list (and the progress
// line rewritten in place), a port's error, busy (the two link buttons and
// the hourglass) and the state. Knows no window: the window, the series and
// the command line drive it alike. Lives on the UI thread.
class ModuleLine : public QObject, private LinkHost {
    Q_OBJECT
public:
    enum class State {
        Idle,
        Programming,  // a programming run, or the copy before it
        Reading,      // "Odczyt ustawień." or a read into an image of its own
        Checking,     // the module read back after programming
    };
    Q_ENUM(State)

    // Why the module is read into an image of its own.
    enum class ReadPurpose {
        Compare,  // compared with the settings of a window or a file
        Copy,     // saved as a settings file
    };
    Q_ENUM(ReadPurpose)

    // The exchanges encode and decode the module image given, which must outlive the line.
    explicit ModuleLine(TModuleImage& image, QObject* parent = nullptr);
    ~ModuleLine() override;

    // The port of each exchange, asked when it starts (the window's port
    // field); setPortName gives one that stays.
    void setPortSource(std::function<QString()> source);
    void setPortName(const QString& name);
    QString portName() const;

    State state() const;
    // No exchange uses the line: every command may start.
    bool idle() const { return state() == State::Idle; }
    // The link buttons are disabled and the cursor is the hourglass.
    bool busy() const { return m_busy; }
    // A command of the menu or of a series may start now: idle and not busy.
    bool acceptsCommands() const { return idle() && !m_busy; }

    // Programs the settings the source gives when the run starts, with the
    // copy before and the check after as the plan says. False when nothing
    // was started (the line is in use, or the plan checks the numbers and one
    // is not international: the line has said so). programmed() is emitted
    // once for every start that returns true.
    bool program(const ProgrammingSequence::Plan& plan, ProgrammingSequence::SettingsSource settings);
    // "Odczyt ustawień.": settingsRead() hands over what the module sent.
    void readSettings();
    // Reads the module into an image of its own; moduleRead() or readFailed()
    // tells the end. False when the line is in use or the port failed at once.
    bool readModule(ReadPurpose purpose);

    // A line of a command that used the line (what a read found) for the
    // information list, after the line's own.
    void say(const QString& text) { emit infoLine(text); }

    LinkExchange& exchange() { return *m_exchange; }
    const LinkExchange& exchange() const { return *m_exchange; }

signals:
    // A line for the information list.
    void infoLine(const QString& text);
    // The progress of a programming run: rewrites the last line given.
    void progressLine(const QString& text);
    // A port's error, for an error box (LinkAdvice says what to do).
    void linkError(const QString& text);
    void busyChanged(bool busy);
    void stateChanged(ModuleLine::State state);

    // The end of a program() run.
    void programmed(const ProgrammingOutcome& outcome);
    // The module's settings read by readSettings(), to be decoded over the
    // face's own (DecodeImage keeps the bytes the image has no place for).
    void settingsRead(const TModuleImage& image);
    // The end of a readModule(): the image, or why there is none (the line
    // has said so already).
    void moduleRead(ModuleLine::ReadPurpose purpose, const TModuleImage& image);
    void readFailed(ModuleLine::ReadPurpose purpose, ModuleReader::Outcome outcome);
    // The module on the port answered a whole exchange: a programming run
    // ended with its final reply, or a read brought the whole image.
    void moduleAnswered(const QString& port);

private:
    // LinkHost: what the exchanges and the sequence say.
    int AddInfoLine(const QString& text) override;
    void ReplaceInfoLine(int index, const QString& text) override;
    QString PortName() const override { return portName(); }
    void SetProgrammingBusy(bool busy) override;
    void ShowLinkError(const QString& text) override;

    void noteState();

    std::function<QString()> m_portSource;
    std::unique_ptr<LinkExchange> m_exchange;
    std::unique_ptr<ProgrammingSequence> m_sequence;
    bool m_busy = false;
    State m_shownState = State::Idle;
    int m_lines = 0;
};
