#!/usr/bin/env bash
# Cross-builds Varnel for Windows on Debian and writes
#   dist/windows/Varnel/                     the portable folder: varnel.exe,
#                                            varnel-cli.exe, varnel-cli-sheet.exe,
#                                            the program's plug-ins (varnel-printing.dll,
#                                            varnel-zip.dll), the Qt and MinGW DLLs
#                                            and Qt's plugins
#   dist/windows/Varnel-<version>-setup.exe  the installer (CPack, NSIS)
# It installs what is missing (apt-get), builds Qt and libzip for Windows once
# per machine into a cache folder outside the checkout (the first time takes
# long: Qt is about 1200 build steps), draws the program's icon with the Linux
# build (build/), and builds the Windows programs in build-windows/.
#   VARNEL_WINDOWS_CACHE  the cache folder (default: ~/.cache/varnel-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"

scripts/install-deps.sh --windows
. scripts/compiler-cache.sh

qt="$(nice scripts/build-windows-qt.sh | tail -n1)"
libzip="$(nice scripts/build-windows-libzip.sh | tail -n1)"

# The program's icon, drawn by the emblem code of the Linux build.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DVARNEL_WERROR=ON >/dev/null
fi
nice cmake --build build -j2 --target varnel-emblem-icons
mkdir -p build-windows/icon
QT_QPA_PLATFORM=offscreen build/packaging/varnel-emblem-icons build-windows/icon 16 24 32 48 64 256
icons=()
for size in 16 24 32 48 64 256; do
  icons+=("build-windows/icon/hicolor/${size}x${size}/apps/varnel.png")
done
convert "${icons[@]}" build-windows/varnel.ico

PKG_CONFIG_LIBDIR="$libzip/lib/pkgconfig" PKG_CONFIG_PATH="" \
  cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt;$libzip" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON \
  -DVARNEL_WINDOWS_ICON="$here/build-windows/varnel.ico" >/dev/null
PKG_CONFIG_LIBDIR="$libzip/lib/pkgconfig" PKG_CONFIG_PATH="" nice cmake --build build-windows -j2

rm -rf dist/windows
mkdir -p dist/windows
cmake --install build-windows --component windows --strip --prefix "$here/dist/windows/Varnel" >/dev/null
(cd build-windows && cpack -G NSIS -B "$here/dist/windows" >/dev/null)
rm -rf dist/windows/_CPack_Packages
ls -1d "$here"/dist/windows/Varnel "$here"/dist/windows/*.exe
