#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal, Ctrl+C) end the
// program the way "Wyjscie" does: the event loops end, main returns and the
// windows are destroyed, so the serial port is closed and released. Without
// this the process dies where it stands and a pseudo-terminal stays locked for
// everyone else. The program's exit status is then 128 + the signal's number,
// as a shell reports a process ended by that signal.
//
// Call once, after the application object has been made. The signal handler
// itself only writes the signal's number into a pipe; the event loop reads it.
// A second signal, once the first is being handled, ends the process at once.
// On systems other than Unix it does nothing.
void EndOnTerminationSignals();
