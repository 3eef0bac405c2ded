#!/usr/bin/env bash
# Builds the whole tree with clang in build-fuzz (so that it keeps building with clang), the
# libFuzzer targets included, and runs each target on its seeds for a few seconds
# (PLUMERINA_FUZZ_SECONDS, default 5), two at a time; fails on the first finding. One input that
# takes longer than PLUMERINA_FUZZ_INPUT_SECONDS (default 10) is a finding too, seeds included.
# A longer run of one target: fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
jobs="${PLUMERINA_JOBS:-$(nproc)}"
seconds="${PLUMERINA_FUZZ_SECONDS:-5}"
input_seconds="${PLUMERINA_FUZZ_INPUT_SECONDS:-10}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DPLUMERINA_FUZZ=ON -DPLUMERINA_TESTS=OFF \
  -DPLUMERINA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

work=$(mktemp -d /tmp/plumerina-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The package parts target reads library.json and then "--- NAME" and the bytes of each asset.
parts() {
  local folder=$1
  cat "$folder/library.json"
  (cd "$folder" && find . -type f ! -name library.json ! -name '*.md' | sort) | while read -r f; do
    printf '\n--- %s\n' "${f#./}"
    cat "$folder/$f"
  done
}
mkdir -p "$work/parts"
for folder in content/demo content/intro; do parts "$folder" >"$work/parts/$(basename "$folder")"; done

# target, then its seed folders: the repository's real files and the small bad ones of fuzz/seeds.
cat >"$work/targets" <<LIST
fuzz_module_library fuzz/seeds/library content/demo content/intro content/host
fuzz_module_package fuzz/seeds/package
fuzz_module_package_parts fuzz/seeds/package_parts $work/parts
fuzz_manifest fuzz/seeds/manifest content/res.txt
fuzz_properties fuzz/seeds/properties
fuzz_tab_table fuzz/seeds/tab_table resources/locale.txt
fuzz_picture fuzz/seeds/picture content/demo/img tools/publisher_server/replies/cp/icons.png
fuzz_svg fuzz/seeds/svg content/demo/art content/intro/art
fuzz_driver_script fuzz/seeds/driver_script
fuzz_launch_reply fuzz/seeds/launch_reply tools/publisher_server/replies/ad/analysis.php
fuzz_ad_config fuzz/seeds/ad_config tools/publisher_server/replies/ad/get-app-sspad.php
fuzz_cross_promotion fuzz/seeds/cross_promotion tools/publisher_server/replies/cp/lists tools/publisher_server/replies/ad/get-ad.php
fuzz_capture_frames fuzz/seeds/capture
LIST

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run() {
  local target=$1
  shift
  local corpus="$work/corpus-$target" seeds=()
  mkdir -p "$corpus" "$work/findings"
  # Files given as seeds go into the corpus; folders are read as they are.
  for seed in "$@"; do
    if [ -d "$seed" ]; then seeds+=("$seed"); else cp "$seed" "$corpus/"; fi
  done
  local dict=()
  [ "$target" = fuzz_module_library ] && dict=(-dict=fuzz/library.dict)
  if ! "$build/fuzz/$target" "${dict[@]}" -max_total_time="$seconds" -timeout="$input_seconds" \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 \
    -artifact_prefix="$work/findings/$target-" "$corpus" "${seeds[@]}" >"$work/$target.log" 2>&1; then
    echo "FAIL $target (its log follows; the input is kept in fuzz-findings/)"
    tail -40 "$work/$target.log"
    mkdir -p fuzz-findings && cp "$work/findings/$target-"* fuzz-findings/ 2>/dev/null || true
    return 1
  fi
  echo "ok   $target ($(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -1))"
}
export -f run
export build seconds input_seconds work
xargs -P 2 -L 1 bash -c 'run "$@"' _ <"$work/targets"
