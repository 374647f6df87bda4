#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Any sanitizer report ends the run and fails the script; the fuzzers' whole
# output is shown.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/install-deps.sh
. scripts/compiler-cache.sh
cmake -S . -B build-fuzz -G Ninja -DVARNEL_FUZZ=ON -DVARNEL_WERROR=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

corpus="build-fuzz/corpus"
mkdir -p "$corpus/settings" "$corpus/image" "$corpus/link" "$corpus/json" "$corpus/series"
cp tests/data/sample.orv "$corpus/settings/"
cp tests/data/every-kind.json "$corpus/json/"
cp tests/data/series-*.csv "$corpus/series/"
build-fuzz/fuzz/make_fuzz_seeds "$corpus/settings" "$corpus/link"

# target:corpus:longest input
for target in fuzz_decode_image:image:8192 fuzz_settings_file:settings:70000 fuzz_link_exchange:link:4096 fuzz_settings_json:json:32768 fuzz_series_csv:series:8192; do
  IFS=: read -r name dir maxlen <<<"$target"
  echo "== $name for ${seconds}s"
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -max_len="$maxlen" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$name-" "$corpus/$dir"
done
echo "fuzzing: no crash, no sanitizer report"
