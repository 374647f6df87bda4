#!/usr/bin/env bash
# Builds Qt for Windows (Core, Gui, Widgets, PrintSupport, Test) from Debian's
# qt6-base source with MinGW-w64, once per machine, into a cache folder outside
# the checkout. Prints the installed prefix on its last line.
#   VARNEL_WINDOWS_CACHE  the cache folder (default: ~/.cache/varnel-windows)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${VARNEL_WINDOWS_CACHE:-$HOME/.cache/varnel-windows}"
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+-].*//')"
prefix="$cache/qt-$qt_version-mingw64"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/src"
sources_file=/etc/apt/sources.list.d/debian.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if [ -f "$sources_file" ]; then
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources_file"
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/varnel-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -q
fi

src="$(ls -d "$cache"/src/qt6-base-*/ 2>/dev/null | head -n1 || true)"
if [ -z "$src" ]; then
  (cd "$cache/src" && apt-get source -q --download-only qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev)" &&
     dpkg-source -x --skip-patches ./qt6-base_*.dsc)
  src="$(ls -d "$cache"/src/qt6-base-*/ | head -n1)"
fi

build="$cache/qt-build"
rm -rf "$build"
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF -DFEATURE_system_zlib=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build"
touch "$prefix/.complete"
rm -rf "$build"
echo "$prefix"
