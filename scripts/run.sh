#!/usr/bin/env bash
# Installs what is missing, builds Varnel and starts it in a window.
#
# When the machine has no USB or ACM serial port, the module simulator (if it
# has been built) is started in the background on a pseudo-terminal, and its
# device path is added to the program's port list. The simulator stops when the
# program ends.
#
# Usage: scripts/run.sh            (on a desktop)
#        xvfb-run scripts/run.sh   (on a machine without a display)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
cd "$root"

# Install first, so that xvfb-run, which the message below suggests, is there.
"$root/scripts/install-deps.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown." >&2
  echo "run.sh: on a machine without a display, run it under a virtual one:  xvfb-run scripts/run.sh" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target varnel
simulator="$build/tools/module-sim/varnel-module-sim"
if ! cmake --build "$build" --target varnel-module-sim >/dev/null 2>&1; then
  simulator=""
fi

real_port_present() {
  compgen -G "/dev/ttyUSB*" >/dev/null || compgen -G "/dev/ttyACM*" >/dev/null || [ -d /dev/serial/by-id ]
}

sim_pid=""
port_file=""
stop_simulator() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  if [ -n "$port_file" ]; then
    rm -f "$port_file"
  fi
}
trap stop_simulator EXIT

if ! real_port_present; then
  if [ -n "$simulator" ] && [ -x "$simulator" ]; then
    port_file="$(mktemp)"
    "$simulator" --port-file "$port_file" &
    sim_pid=$!
    for _ in $(seq 50); do
      [ -s "$port_file" ] && break
      kill -0 "$sim_pid" 2>/dev/null || break
      sleep 0.1
    done
    sim_port="$(head -n 1 "$port_file" 2>/dev/null || true)"
    if [ -n "$sim_port" ]; then
      echo "run.sh: no serial port found; the module simulator listens on $sim_port"
      export VARNEL_EXTRA_PORTS="$sim_port${VARNEL_EXTRA_PORTS:+:$VARNEL_EXTRA_PORTS}"
    else
      echo "run.sh: the module simulator did not start; the program starts without it" >&2
    fi
  else
    echo "run.sh: no serial port found and the module simulator is not built; the program starts without it"
  fi
fi

# The program runs in the background so that an interrupt or a termination of
# this script reaches it too, and the simulator is stopped in every case.
"$build/src/app/varnel" &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true' INT TERM HUP
status=0
wait "$app_pid" || status=$?
# A signal interrupts the first wait; wait again for the program to end.
while kill -0 "$app_pid" 2>/dev/null; do
  wait "$app_pid" || status=$?
done
exit "$status"
