#!/usr/bin/env bash
# Start-up of the Windows program's main window against a bare Qt window built
# with the same Qt for Windows (startup_program.exe, startup_bare.exe of
# build-windows/bench), under Wine on a virtual display: each start a process
# of its own, in pairs, one of each in turn, from the moment before the
# process is started to its first painted window; medians and their ratio.
# Wine's own start is in both. Run scripts/build-windows.sh first.
#   scripts/bench-windows-startup.sh [pairs]   (default 11; two warm-up pairs are not counted)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-11}"
run="$PWD/build-windows/run-under-wine.sh"
bench="$PWD/build-windows/bench"
if [ ! -x "$run" ] || [ ! -f "$bench/startup_bare.exe" ] || [ ! -f "$bench/startup_program.exe" ]; then
  echo "no Windows build of the start-up windows: run scripts/build-windows.sh first" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
work="$(mktemp -d "${TMPDIR:-/tmp}/varnel-wine-bench.XXXXXX")"
export WINEPREFIX="$work/prefix"
cleanup() {
  timeout 20 "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A wineserver that stays, and the prefix made: no start pays for either.
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$run" cmd /c exit >/dev/null 2>&1 || true

# Milliseconds from before the start to the first paint of one window.
once() {
  local start out
  start=$(date +%s%N)
  out=$(VARNEL_WINE_TIMEOUT=60 "$run" "$bench/$1.exe" "$start" 2>/dev/null | tr -d '\r' | tail -n1)
  [[ "$out" =~ ^[0-9]+$ ]] || { echo "$1.exe did not report its first paint" >&2; exit 1; }
  awk -v ns="$out" 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in 1 2; do once startup_bare >/dev/null; once startup_program >/dev/null; done
programs=() bares=() ratios=()
for i in $(seq "$pairs"); do
  if [ $((i % 2)) -eq 1 ]; then
    p=$(once startup_program); b=$(once startup_bare)
  else
    b=$(once startup_bare); p=$(once startup_program)
  fi
  programs+=("$p") bares+=("$b")
  ratios+=("$(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.4f\n", p / b }')")
done
program=$(printf '%s\n' "${programs[@]}" | median)
bare=$(printf '%s\n' "${bares[@]}" | median)
ratio=$(printf '%s\n' "${ratios[@]}" | median)
echo "start-up under Wine, $pairs pairs of processes"
echo "  to the first painted window: program $program ms, bare window $bare ms (medians)"
awk -v r="$ratio" 'BEGIN { printf "  start-up time, program / bare window %.3f x  goal <= 1.300 x  %s\n", r, (r <= 1.3) ? "met" : "NOT MET" }'
