#!/usr/bin/env bash
# Installs what is missing, builds the test build (ASan + UBSan, leaks detected) and runs every
# test, builds the release tree with the benchmarks (compiled, not run) so that no part of the
# tree goes unbuilt, then fuzzes every reader of outside input for a few seconds.
# PLUMERINA_JOBS caps the build and test parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
build=build-test
jobs="${PLUMERINA_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMERINA_SANITIZE=ON \
  -DPLUMERINA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
# The committed content is what its generators make, the sounds by this build's sound_synth.
bash scripts/check-content.sh "$build"
# Leaks inside system libraries (fontconfig's caches and the like) are suppressed by name;
# every other leak fails the test that made it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
# The release tree with every benchmark program (the one scripts/bench-window.sh measures).
release=build-rel
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMERINA_TESTS=OFF \
  -DPLUMERINA_BENCH=ON >/dev/null
cmake --build "$release" -j "$jobs"
# Every reader of outside input, fuzzed for a few seconds in a clang build of its own.
bash scripts/fuzz.sh
