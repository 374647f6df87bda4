#!/usr/bin/env bash
# Installs what is missing, builds Varnel and runs every test: once in a normal
# build (build/) and once under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/). Warnings are errors in both. Pass --quick to run the normal
# build only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
. scripts/compiler-cache.sh

run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DVARNEL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j2
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j2
}

echo "== normal build"
run_suite build
if [ "${1:-}" != "--quick" ]; then
  echo "== sanitizer build"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DVARNEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
fi
