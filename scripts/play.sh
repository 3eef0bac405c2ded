#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window on a desktop, otherwise a headless autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMERINA_TESTS=OFF \
  -DPLUMERINA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target plumerina
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/plumerina" "$@"
fi
out="${PLUMERINA_OUT:-$PWD/play-output}"
mkdir -p "$out"
"$build/app/plumerina" --headless --out "$out" "$@"
echo "No display: the headless autoplay wrote its screenshots to $out"
