#!/usr/bin/env bash
# Tries the Windows build (scripts/build-windows.sh) under Wine, in a Wine
# prefix of its own in a temporary folder:
#  1. the Windows test programs, by CTest in build-windows/;
#  2. the line, end to end: the Linux build's module simulator on a
#     pseudo-terminal linked as COM7 of the prefix; varnel-cli.exe of the
#     portable folder programs dist's file with --verify, the simulator's
#     memory must equal what the Linux varnel-cli programs from the same file,
#     "compare" answers 0, and a COM port that does not exist gives Windows'
#     message and status 3;
#  3. the installer, silently: the program, the Start-menu entry and the .orv
#     file type are in place; the uninstaller removes them and leaves a
#     settings file in the user's documents alone;
#  4. the window: varnel.exe's start-up on Xvfb (a screenshot), and the window
#     test programming and reading back COM7 through its buttons.
# Prints the figures (start-up, a programming run). Never waits for a person:
# every Wine run has a time-out and the prefix's wineserver is ended at exit.
#   --no-window   leave out step 4
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
window=1
[ "${1:-}" = "--no-window" ] && window=0

wine="${VARNEL_WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
portable="$here/dist/windows/Varnel"
sim="$here/build/tools/module-sim/varnel-module-sim"
linux_cli="$here/build/tools/varnel-cli/varnel-cli"
file="$here/tests/data/every-kind.orv"
[ -x "$portable/varnel-cli.exe" ] || { echo "no portable folder: run scripts/build-windows.sh first" >&2; exit 2; }
# The programs' plug-ins (printing, the report's zip archive, varnel-cli's
# module commands) lie beside them.
for plugin in varnel-printing.dll varnel-zip.dll varnel-cli-module.dll; do
  [ -f "$portable/$plugin" ] || { echo "the portable folder lacks $plugin" >&2; exit 1; }
done
# The project's one version in each program's version information, and in
# what varnel-cli says of itself.
version="$(sed -n 's/^project(Varnel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
for program in varnel varnel-cli varnel-cli-sheet; do
  grep -qx "$version" < <(strings -el "$portable/$program.exe") ||
    { echo "$program.exe has no version information $version" >&2; exit 1; }
  grep -q "PerMonitorV2" < <(strings "$portable/$program.exe") ||
    { echo "$program.exe has no manifest" >&2; exit 1; }
done
# Qt's own dialogs speak Polish from the translation beside the program.
[ -f "$portable/translations/qtbase_pl.qm" ] || { echo "the portable folder lacks translations/qtbase_pl.qm" >&2; exit 1; }
nice cmake --build build -j2 --target varnel-module-sim varnel-cli >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/varnel-windows-test.XXXXXX")"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  WINEPREFIX="$work/prefix" timeout 20 "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
run_wine() { timeout -k 10 "${VARNEL_WINE_TIMEOUT:-300}" "$wine" "$@"; }
now() { date +%s.%N; }
seconds() { echo "$1 $2" | awk '{printf "%.1f", $2 - $1}'; }

echo "== Wine prefix"
start=$(now)
mkdir -p "$WINEPREFIX"
# A wineserver of the prefix's own that stays until the end (its messages are off).
"$wineserver" -p </dev/null >/dev/null 2>&1
timeout 300 "$wine" wineboot -i >"$work/wineboot.log" 2>&1
touch "$WINEPREFIX/.varnel-prefix-made"
echo "made in $(seconds "$start" "$(now)") s"

echo "== Windows test programs (CTest under Wine)"
ctest --test-dir build-windows --output-on-failure -j1 --timeout 300

# The simulator on a pseudo-terminal, its memory in a file (saved at exit),
# made COM7 of the prefix as Wine makes ports: named in HKLM\Software\Wine\Ports,
# Wine's device manager links it as dosdevices/com7 and lists it in
# HKLM\HARDWARE\DEVICEMAP\SERIALCOMM when the wineserver starts.
start_module() {
  local memory="$1"; shift
  rm -f "$work/module.port"
  "$sim" --blank --memory "$memory" --port-file "$work/module.port" "$@" >/dev/null 2>&1 &
  module_pid=$!
  pids+=("$module_pid")
  for _ in $(seq 50); do [ -s "$work/module.port" ] && break; sleep 0.1; done
  [ -s "$work/module.port" ] || { echo "the simulator did not start" >&2; return 1; }
  run_wine reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$(cat "$work/module.port")" /f >/dev/null 2>&1
  restart_wineserver
}
stop_module() { kill "$module_pid"; wait "$module_pid" 2>/dev/null || true; }
restart_wineserver() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  "$wineserver" -p </dev/null >/dev/null 2>&1
}

echo "== varnel-cli.exe on COM7"
said="$(run_wine "$portable/varnel-cli.exe" --version | tr -d '\r')"
[ "${said%%$'\n'*}" = "varnel-cli $version" ] || { echo "varnel-cli.exe --version says: $said" >&2; exit 1; }
start_module "$work/windows.mem"
run_wine "$portable/varnel-cli.exe" ports >"$work/ports.out"
grep -q '^COM7' "$work/ports.out" || { echo "COM7 is not listed:" >&2; cat "$work/ports.out" >&2; exit 1; }
echo "ports: $(tr -d '\r' <"$work/ports.out" | tr '\n' ' ')"
start=$(now)
run_wine "$portable/varnel-cli.exe" program "Z:$file" --port COM7 --verify
echo "programmed and verified under Wine in $(seconds "$start" "$(now)") s"
run_wine "$portable/varnel-cli.exe" compare "Z:$file" --port COM7
echo "compare: 0"
stop_module

# The Linux build programs the same file into a simulator of its own.
"$sim" --blank --memory "$work/linux.mem" --port-file "$work/linux.port" >/dev/null 2>&1 &
linux_pid=$!
pids+=("$linux_pid")
for _ in $(seq 50); do [ -s "$work/linux.port" ] && break; sleep 0.1; done
"$linux_cli" program "$file" --port "$(cat "$work/linux.port")" --verify -q
kill "$linux_pid"; wait "$linux_pid" 2>/dev/null || true
cmp "$work/windows.mem" "$work/linux.mem"
echo "the module's memory equals the Linux build's"

status=0
run_wine "$portable/varnel-cli.exe" program "Z:$file" --port COM9 >"$work/com9.out" 2>"$work/com9.err" || status=$?
grep -q "Unable to open com port (win error code: 2)" "$work/com9.err" || { cat "$work/com9.err"; exit 1; }
[ "$status" -eq 3 ] || { echo "COM9: status $status, not 3" >&2; exit 1; }
echo "COM9: $(tr -d '\r' <"$work/com9.err") (status 3)"

echo "== varnel-cli.exe sheet (through varnel-cli-sheet.exe)"
# A file's name with Polish letters reaches the sheet's heading whole, whatever
# the prefix's local code page.
polish="$work/Zażółć gęślą jaźń.orv"
cp "$file" "$polish"
run_wine "$portable/varnel-cli.exe" sheet "Z:$polish" -o "Z:$work/sheet.pdf"
pdftotext "$work/sheet.pdf" "$work/sheet.txt"
grep -q "Strona 1 z" "$work/sheet.txt" || { echo "the sheet is no PDF of the settings" >&2; exit 1; }
grep -q "Zażółć gęślą jaźń.orv" "$work/sheet.txt" || { echo "the sheet's heading lost the file's name:" >&2; head -n 5 "$work/sheet.txt" >&2; exit 1; }
echo "sheet: $(pdfinfo "$work/sheet.pdf" | sed -n 's/^Pages: *//p') pages"

echo "== the installer, silently"
setup="$(ls "$here"/dist/windows/Varnel-*-setup.exe)"
# NSIS makes a 32-bit installer, which wine64 alone cannot run (it needs wine32).
if [ ! -x /usr/lib/wine/wine ] || ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep 'ok installed' >/dev/null; then
  echo "skipped: the installer is a 32-bit program, and this Wine runs 64-bit programs only (wine32 is not installed)"
else
documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
mkdir -p "$documents"
cp "$file" "$documents/klient.orv"
run_wine "$setup" /S
sleep 5
installed="$WINEPREFIX/drive_c/Program Files/Varnel"
[ -f "$installed/varnel.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] || { echo "the installer put no program in place" >&2; exit 1; }
[ -f "$installed/varnel-printing.dll" ] && [ -f "$installed/varnel-zip.dll" ] || { echo "the installer put no plug-ins beside the program" >&2; exit 1; }
ls "$WINEPREFIX"/drive_c/ProgramData/Microsoft/Windows/"Start Menu"/Programs/Varnel/*.lnk >/dev/null ||
  ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/Varnel/*.lnk >/dev/null ||
  { echo "no Start-menu entry" >&2; exit 1; }
run_wine reg query 'HKCR\.orv' /ve 2>/dev/null | tr -d '\r' | grep Varnel.Settings >/dev/null || { echo "no .orv file type" >&2; exit 1; }
run_wine reg query 'HKCR\Varnel.Settings\shell\open\command' /ve 2>/dev/null | tr -d '\r' | grep 'varnel.exe" "%1"' >/dev/null ||
  { echo "no open command for .orv" >&2; exit 1; }
echo "installed: program, Start-menu entry, .orv opening in Varnel"
run_wine "$installed/Uninstall.exe" /S
for _ in $(seq 100); do [ ! -f "$installed/varnel.exe" ] && break; sleep 0.2; done
[ ! -f "$installed/varnel.exe" ] || { echo "the uninstaller left the program" >&2; exit 1; }
cmp "$file" "$documents/klient.orv" || { echo "the uninstaller touched the user's file" >&2; exit 1; }
if run_wine reg query 'HKCR\Varnel.Settings' >/dev/null 2>&1; then echo "the uninstaller left the file type" >&2; exit 1; fi
echo "uninstalled: program and file type gone, the user's settings file kept"
fi

if [ "$window" -eq 1 ]; then
  echo "== the window on Xvfb"
  start_module "$work/window.mem"
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=("$!")
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  start=$(now)
  run_wine "$portable/varnel.exe" >"$work/varnel.out" 2>&1 &
  varnel_pid=$!
  pids+=("$varnel_pid")
  shown=""
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep '"Varnel' >/dev/null; then shown=$(now); break; fi
    sleep 0.1
  done
  [ -n "$shown" ] || { echo "varnel.exe showed no window" >&2; exit 1; }
  echo "varnel.exe showed its window after $(seconds "$start" "$shown") s"
  sleep 3
  mkdir -p build-windows
  import -window root build-windows/varnel-wine.png
  kill "$varnel_pid" 2>/dev/null || true
  echo "screenshot: build-windows/varnel-wine.png"

  VARNEL_TEST_COM_PORT=COM7 VARNEL_TEST_SCREENSHOT="Z:$here/build-windows/window-on-com7.png" \
    QT_QPA_PLATFORM=windows build-windows/run-under-wine.sh build-windows/tests/windows/tst_window_on_com.exe
  stop_module
  echo "the window programmed COM7 and read it back: build-windows/window-on-com7.png"
fi
echo "== Windows tests passed"
