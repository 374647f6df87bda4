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
#  3. the installer, silently: an older installer of the same build (another
#     version, one file more) is installed, then the current one over it with
#     a desktop shortcut: the entry in the list of programs says the new
#     version, its size, folder, publisher and address, the older file is
#     gone, the program, its shortcuts and the .orv file type are in place and
#     varnel-cli.exe runs from the shortcut's folder; the uninstaller then
#     removes everything of the program (files, shortcuts, file type, registry
#     keys, its own copy in the temporary folder) and leaves the user's
#     settings file, the program's settings and the copies of modules alone;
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

# As on a Windows PC without the font: the folder "fonts" beside the program
# and the host's fonts (which Wine would show as the system's) hidden in a
# private mount namespace, with a wineserver of its own there (the server
# opens the files). The sheet must fail and say why, not draw pages without
# text.
echo "== varnel-cli.exe sheet without its font"
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true
private=(unshare --mount)
[ "$(id -u)" = 0 ] || private=(unshare --user --map-root-user --mount)
status=0
"${private[@]}" bash -c '
  mount -t tmpfs none /usr/share/fonts && mount -t tmpfs none "$1/fonts" || exit 90
  timeout -k 10 300 "$2" "$1/varnel-cli.exe" sheet "Z:$3" -o "Z:$4" >"$5.out" 2>"$5.err"
  status=$?
  "$6" -w
  exit $status' _ "$portable" "$wine" "$file" "$work/no-font.pdf" "$work/no-font" "$wineserver" || status=$?
[ "$status" -ne 90 ] || { echo "cannot hide the fonts (no private mount namespace)" >&2; exit 1; }
[ "$status" -ne 0 ] || { echo "the sheet without its font reported success" >&2; exit 1; }
grep -q "Brak czcionki DejaVu Sans" "$work/no-font.err" || { echo "no word of the missing font:" >&2; cat "$work/no-font.err" >&2; exit 1; }
[ ! -s "$work/no-font.pdf" ] || { echo "a sheet without its font was written" >&2; exit 1; }
echo "without its font: status $status, $(tr -d '\r' <"$work/no-font.err" | head -n 1 | cut -c1-100)..."
"$wineserver" -p </dev/null >/dev/null 2>&1

# On a console varnel-cli writes wide characters, which the console shows
# whole whatever its code page; Wine gives a program on a terminal a console.
echo "== varnel-cli.exe on a console"
LC_ALL=C.UTF-8 TERM=dumb script -qfec "timeout -k 10 120 '$wine' '$portable/varnel-cli.exe' diff --help" /dev/null </dev/null >"$work/console.out" 2>&1
grep -q "różnią" "$work/console.out" || { echo "the console lost the Polish letters:" >&2; head -n 5 "$work/console.out" >&2; exit 1; }
echo "console: $(grep -m1 "różnią" "$work/console.out" | tr -d '\r' | sed 's/^ *//' | cut -c1-80)"

echo "== the installer, silently: install, upgrade, uninstall"
setup="$(ls "$here"/dist/windows/Varnel-*-setup.exe)"
# NSIS makes a 32-bit installer, which wine64 alone cannot run (it needs wine32).
if [ ! -x /usr/lib/wine/wine ] || ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep 'ok installed' >/dev/null; then
  echo "skipped: the installer is a 32-bit program, and this Wine runs 64-bit programs only (wine32 is not installed)"
else
fail() { echo "$*" >&2; exit 1; }
# A value from the registry (the installer's keys are in its 32-bit view).
reg_value() { run_wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
reg_exists() { run_wine reg query "$1" /reg:"$2" >/dev/null 2>&1; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnel'
entry() { reg_value "$uninstall_key" "$1"; }
user="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$WINEPREFIX/drive_c/Program Files/Varnel"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Varnel"
desktop="$WINEPREFIX/drive_c/users/Public/Desktop/Varnel.lnk"

# The older installer: the same build packed again as another version, with a
# file that the current one no longer has.
older_version=0.0.1.0
printf 'file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/windows/varnel-older.txt" "%s\\n")\n' "$older_version" >"$work/older.cmake"
(cd build-windows && cpack -G NSIS -B "$work/older" -D CPACK_PACKAGE_VERSION=$older_version \
  -D CPACK_PACKAGE_FILE_NAME=Varnel-older-setup -D CPACK_NSIS_COMPRESSOR=zlib \
  -D CPACK_PRE_BUILD_SCRIPTS="$work/older.cmake" >"$work/cpack-older.log")
# A Cancel cannot be clicked silently. What makes it harmless is in the script:
# before the install section nothing but .onInit runs, and it changes nothing;
# the earlier version's uninstaller runs in a section.
script="$work/older/_CPack_Packages/win64/NSIS/project.nsi"
awk '/^Function [^u]/ {inside = 1} inside {print} /^FunctionEnd/ {inside = 0}' "$script" >"$work/functions.nsi"
grep -q '^Function .onInit' "$work/functions.nsi" || fail "the installer's script has no .onInit"
if grep -Ei '^ *(Delete[a-z]*|RMDir|Exec[a-z]*|WriteReg[a-z]*|WriteINIStr|CopyFiles|Rename|File|WriteUninstaller|CreateShortCut|CreateDirectory|SetOutPath)\b' "$work/functions.nsi"; then
  fail "the installer changes the system before its install section"
fi
awk '/^Section/ {inside = 1} /^SectionEnd/ {inside = 0} /ExecWait/ && !inside {exit 1}' "$script" ||
  fail "the earlier version is removed outside the install section"

# The user's own: a settings file, a value of the program's settings and a
# copy of a module.
documents="$user/Documents"
copies="$user/AppData/Roaming/Varnel/Varnel/kopie-modulow"
mkdir -p "$documents" "$copies"
cp "$file" "$documents/klient.orv"
cp "$file" "$copies/modul.orv"
run_wine reg add 'HKCU\Software\Varnel\Varnel' /v lastPort /d COM7 /f >/dev/null 2>&1
user_kept() {
  cmp "$file" "$documents/klient.orv" || fail "$1 touched the user's settings file"
  cmp "$file" "$copies/modul.orv" || fail "$1 touched the copies of modules"
  run_wine reg query 'HKCU\Software\Varnel\Varnel' /v lastPort 2>/dev/null | tr -d '\r' | grep COM7 >/dev/null ||
    fail "$1 touched the program's settings"
}

run_wine "$work/older/Varnel-older-setup.exe" /S
[ -f "$installed/varnel-older.txt" ] || fail "the older installer put no program in place"
[ "$(entry DisplayVersion)" = "$older_version" ] || fail "the older install's entry says version $(entry DisplayVersion)"
[ ! -e "$desktop" ] || fail "a desktop shortcut nobody asked for"
echo "installed $older_version"

# While the program runs its files cannot be replaced: the installer asks to
# close it (silently it gives up) and leaves the older version as it was.
QT_QPA_PLATFORM=offscreen timeout -k 10 120 "$wine" "$installed/varnel.exe" >/dev/null 2>&1 &
running=$!
pids+=("$running")
for _ in $(seq 100); do
  child="$(pgrep -P "$running" || true)"
  [ -n "$child" ] && grep -q 'Varnel/varnel.exe' "/proc/$child/maps" 2>/dev/null && break
  sleep 0.1
done
status=0
run_wine "$setup" /S || status=$?
kill "$running"; wait "$running" 2>/dev/null || true
[ "$status" -ne 0 ] || fail "the installer went on while the program was running"
[ -f "$installed/varnel-older.txt" ] && [ "$(entry DisplayVersion)" = "$older_version" ] ||
  fail "the installer changed the older version while the program was running"
echo "with the program running: the installer gave up (status $status), $older_version untouched"

start=$(now)
run_wine "$setup" /S /DESKTOP=1
echo "upgraded in $(seconds "$start" "$(now)") s"
[ -f "$installed/varnel.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] || fail "the installer put no program in place"
[ -f "$installed/varnel-printing.dll" ] && [ -f "$installed/varnel-zip.dll" ] || fail "the installer put no plug-ins beside the program"
[ ! -e "$installed/varnel-older.txt" ] || fail "the upgrade left a file of the older version"
[ "$(entry DisplayVersion)" = "$version" ] || fail "the entry says version $(entry DisplayVersion), not $version"
[ "$(entry DisplayName)" = Varnel ] && [ "$(entry Publisher)" = Varnel ] || fail "the entry's name or publisher is wrong"
[ "$(entry InstallLocation)" = 'C:\Program Files\Varnel' ] || fail "the entry's folder is $(entry InstallLocation)"
homepage="$(sed -n 's/^VARNEL_HOMEPAGE:[A-Z]*=//p' build-windows/CMakeCache.txt)"
[ -n "$homepage" ] && [ "$(entry URLInfoAbout)" = "$homepage" ] || fail "the entry's address is $(entry URLInfoAbout), not $homepage"
[ "$(entry QuietUninstallString)" = '"C:\Program Files\Varnel\Uninstall.exe" /S' ] || fail "no silent uninstall in the entry"
[ "$(entry NoModify)" = 0x1 ] && [ "$(entry NoRepair)" = 0x1 ] || fail "the entry offers to modify or repair"
size=$(($(entry EstimatedSize)))
folder=$(du -sk "$installed" | cut -f1)
[ "$size" -gt $((folder * 9 / 10)) ] && [ "$size" -lt $((folder * 11 / 10)) ] ||
  fail "the entry's size is $size KB, the folder's $folder KB"
user_kept "the upgrade"
[ "$(reg_value 'HKLM\Software\Varnel\Varnel' 'Installer Language')" = 1045 ] || fail "the installer did not speak Polish"
[ -f "$menu/Varnel.lnk" ] || fail "no Start-menu entry"
[ -f "$desktop" ] || fail "no desktop shortcut, though asked"
target="$( (strings "$menu/Varnel.lnk"; strings -el "$menu/Varnel.lnk") | grep -ix 'C:\\Program Files\\Varnel\\varnel.exe' | sort -u || true)"
[ -n "$target" ] || fail "the Start-menu entry does not start the installed program"
said="$(run_wine "${target%\\*}\\varnel-cli.exe" --version | tr -d '\r')"
[ "${said%%$'\n'*}" = "varnel-cli $version" ] || fail "the installed varnel-cli.exe --version says: $said"
run_wine reg query 'HKCR\.orv' /ve 2>/dev/null | tr -d '\r' | grep Varnel.Settings >/dev/null || fail "no .orv file type"
run_wine reg query 'HKCR\Varnel.Settings\shell\open\command' /ve 2>/dev/null | tr -d '\r' | grep 'varnel.exe" "%1"' >/dev/null ||
  fail "no open command for .orv"
echo "installed $version over it: entry ($size KB, $(entry InstallLocation), $(entry Publisher), $(entry URLInfoAbout)), Start-menu entry ($target), desktop shortcut, .orv opening in Varnel, the user's settings kept"

# As from the list of programs: the uninstaller runs as a copy of itself in
# the temporary folder, which it removes once it has ended.
temporary_copy() { compgen -G "$user/Temp/~nsu*" || compgen -G "$user/AppData/Local/Temp/~nsu*"; }
start=$(now)
run_wine "$installed/Uninstall.exe" /S
for _ in $(seq 150); do
  [ ! -e "$installed" ] && ! temporary_copy >/dev/null && break
  sleep 0.2
done
[ ! -e "$installed" ] || { find "$installed" >&2; fail "the uninstaller left the program's folder"; }
! temporary_copy >&2 || fail "the uninstaller left its copy in the temporary folder"
echo "uninstalled in $(seconds "$start" "$(now)") s"
[ ! -e "$menu" ] && [ ! -e "$desktop" ] || fail "the uninstaller left a shortcut"
! reg_exists "$uninstall_key" 32 || fail "the uninstaller left its entry in the list of programs"
! reg_exists 'HKLM\Software\Varnel' 32 && ! reg_exists 'HKLM\Software\Varnel' 64 || fail "the uninstaller left HKLM\\Software\\Varnel"
! run_wine reg query 'HKCR\Varnel.Settings' >/dev/null 2>&1 && ! run_wine reg query 'HKCR\.orv' >/dev/null 2>&1 ||
  fail "the uninstaller left the file type"
user_kept "the uninstaller"
echo "uninstalled: program, shortcuts, file type, registry keys and temporary copy gone; the user's settings file, the program's settings and the copies of modules kept"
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

  # A common laptop: 1366 × 768 at 125 % (120 dots an inch, as Windows sets
  # it). The window, drawn larger, must lie wholly on the screen, its menu bar
  # and information list included.
  echo "== the window on 1366 × 768 at 125 %"
  laptop=":$((200 + RANDOM % 100))"
  Xvfb "$laptop" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=("$!")
  for _ in $(seq 50); do DISPLAY="$laptop" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  run_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
  restart_wineserver
  # The restarted wineserver's desktop takes this screen's size.
  status=0
  DISPLAY="$laptop" VARNEL_TEST_LAPTOP_SCREEN=1 QT_QPA_PLATFORM=windows \
    build-windows/run-under-wine.sh build-windows/tests/windows/tst_window_on_laptop.exe -o "Z:$work/laptop.txt,txt" \
    >/dev/null 2>&1 || status=$?
  grep -q "^PASS   : TestWindowOnLaptop::startsWithinTheScreen()" "$work/laptop.txt" && [ "$status" -eq 0 ] ||
    { echo "the window does not fit the laptop's screen:" >&2; cat "$work/laptop.txt" >&2; exit 1; }
  echo "$(grep -m1 "screen .* window " "$work/laptop.txt" | sed 's/^.*() //')"
  run_wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  restart_wineserver

  VARNEL_TEST_COM_PORT=COM7 VARNEL_TEST_SCREENSHOT="Z:$here/build-windows/window-on-com7.png" \
    QT_QPA_PLATFORM=windows build-windows/run-under-wine.sh build-windows/tests/windows/tst_window_on_com.exe
  stop_module
  echo "the window programmed COM7 and read it back: build-windows/window-on-com7.png"
fi
echo "== Windows tests passed"
