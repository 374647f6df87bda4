#!/usr/bin/env bash
# Builds libzip for Windows from Debian's libzip source with MinGW-w64, once per
# machine, into the same cache folder as Qt for Windows. zlib comes from
# Debian's libz-mingw-w64-dev; bzip2, lzma, zstd and the TLS libraries are left
# out (the support report writes deflated entries only), and encryption uses
# Windows' own. Prints the installed prefix on its last line.
#   VARNEL_WINDOWS_CACHE  the cache folder (default: ~/.cache/varnel-windows)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${VARNEL_WINDOWS_CACHE:-$HOME/.cache/varnel-windows}"
version="$(apt-cache showsrc libzip | sed -n 's/^Version: //p' | head -n1)"
prefix="$cache/libzip-${version%%-*}-mingw64"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/src"
src="$(ls -d "$cache"/src/libzip-*/ 2>/dev/null | head -n1 || true)"
if [ -z "$src" ]; then
  (cd "$cache/src" && apt-get source -q --download-only libzip="$version" &&
     dpkg-source -x --skip-patches ./libzip_*.dsc)
  src="$(ls -d "$cache"/src/libzip-*/ | head -n1)"
fi

build="$cache/libzip-build"
rm -rf "$build"
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=ON \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
cmake --build "$build"
cmake --install "$build"
touch "$prefix/.complete"
rm -rf "$build"
echo "$prefix"
