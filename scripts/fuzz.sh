#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DVARNEL_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2

corpus="build-fuzz/corpus"
mkdir -p "$corpus/settings" "$corpus/image" "$corpus/json"
cp tests/data/sample.orv "$corpus/settings/"
cp tests/data/every-kind.json "$corpus/json/"
# target:corpus folder:longest input
for target in fuzz_decode_image:image:8192 fuzz_settings_file:settings:8192 fuzz_settings_json:json:32768; do
  name="${target%%:*}"
  rest="${target#*:}"
  dir="$corpus/${rest%%:*}"
  echo "== $name for ${seconds}s"
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -max_len="${rest##*:}" -print_final_stats=1 "$dir" 2>&1 | tail -n 12
done
echo "fuzzing: no crash, no sanitizer report"
