#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Varnel need,
# but only those that are missing. Runs apt-get as root (directly or via sudo).
# With --windows also those of the Windows build (scripts/build-windows.sh).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqt6serialport6 qt6-qpa-plugins qt6-translations-l10n
  zlib1g-dev libzip-dev
  dpkg-dev file desktop-file-utils libxml2-utils shared-mime-info lintian
  xvfb xauth x11-utils imagemagick
  clang libclang-rt-14-dev clang-format ccache
  fonts-dejavu-core
  poppler-utils
)
# --windows: what the Windows build and its tests under Wine need as well.
if [ "${1:-}" = "--windows" ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    nsis wine64 dpkg-dev
    # The installer NSIS makes is a 32-bit program: 32-bit Wine runs it.
    wine32:i386
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]} " == *":i386 "* ]] && [[ " $(dpkg --print-foreign-architectures | tr '\n' ' ') " != *" i386 "* ]]; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
