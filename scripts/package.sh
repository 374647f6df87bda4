#!/usr/bin/env bash
# Installs what is missing, builds Varnel (build/) and makes its Debian package
# with CPack. The .deb is written to dist/ and its name printed; install it with
#   sudo apt install ./dist/varnel_<version>_<arch>.deb
# Pass --check to also run the package check (contents, menu entry, file type,
# icons, lintian).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2
mkdir -p dist
(cd build && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls -1 "$PWD"/dist/*.deb

if [ "${1:-}" = "--check" ]; then
  QT_QPA_PLATFORM=offscreen ctest --test-dir build -R '^check_package$' --output-on-failure
fi
