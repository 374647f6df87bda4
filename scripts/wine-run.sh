#!/usr/bin/env bash
# Runs a Windows program under Wine (wine64) in a Wine prefix of its own, for
# the Windows tests and as CTest's emulator in the Windows build:
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix is made on first use, without the Mono and Gecko prompts; Wine's
# own messages are off. The program ends after VARNEL_WINE_TIMEOUT seconds
# (default 600) at the latest.
#   WINEPREFIX            the prefix (default: $TMPDIR/varnel-wine-<uid>)
#   VARNEL_WINE_DLL_DIRS  Linux folders with the program's DLLs, separated by ":"
set -euo pipefail
wine="${VARNEL_WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}"
export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/varnel-wine-$(id -u)}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ -n "${VARNEL_WINE_DLL_DIRS:-}" ]; then
  path=""
  IFS=: read -r -a dirs <<<"$VARNEL_WINE_DLL_DIRS"
  for dir in "${dirs[@]}"; do
    path="${path:+$path;}Z:${dir//\//\\}"
  done
  export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
fi
# A prefix is made once, marked as made (the registry files are written
# later by a wineserver that stays), one maker at a time.
ready="$WINEPREFIX/.varnel-prefix-made"
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      timeout 300 "$wine" wineboot -i >/dev/null 2>&1
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec timeout -k 10 "${VARNEL_WINE_TIMEOUT:-600}" "$wine" "$@"
