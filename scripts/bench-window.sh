#!/usr/bin/env bash
# Measures the game in a real window under a virtual X server (Xvfb, software rendering): one
# core's CPU share over 5 s and the peak resident memory (VmHWM) on the title screen at 800x600
# and 1440x1080, on a still screen, and over a whole windowed play (the autoplay's script: its
# CPU share over its length and its peak).
# Usage: scripts/bench-window.sh [BUILD_DIR]   (default: build-rel, built here as a release)
# Extra environment for the game (for example SDL_FRAMEBUFFER_ACCELERATION=1) passes through;
# PLUMERINA_BENCH_DISPLAY picks the virtual display (default: a random one from :90).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
build="${1:-build-rel}"
if [ ! -x "$build/app/plumerina" ] || [ -z "${1:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMERINA_TESTS=OFF \
    -DPLUMERINA_BENCH=ON >/dev/null
  cmake --build "$build" -j "${PLUMERINA_JOBS:-4}" --target plumerina content >/dev/null
fi
game="$PWD/$build/app/plumerina"
work="$(mktemp -d -t plumerina-bench.XXXXXX)"
display="${PLUMERINA_BENCH_DISPLAY:-:$((90 + RANDOM % 400))}"
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
ticks="$(getconf CLK_TCK)"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mb() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
# Waits until the run has written OUT/NAME.png (its script's `shot NAME`).
wait_shot() {
  for _ in $(seq 1200); do
    [ -s "$1/$2.png" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "no $2.png after 120 s" >&2
  return 1
}
# Starts the game in a window with a script; prints nothing.
start() {
  local script="$1" out="$2"
  shift 2
  mkdir -p "$out"
  "$game" --script "$script" --out "$out" --storage-dir "$out/storage" "$@" \
    >"$out/stdout.log" 2>"$out/stderr.log" &
  game_pid=$!
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
# CPU share of one core over 5 s, after a second to settle.
measure() {
  sleep 1
  local before after
  before="$(cpu_ticks "$game_pid")"
  sleep 5
  after="$(cpu_ticks "$game_pid")"
  awk -v t="$((after - before))" -v hz="$ticks" 'BEGIN {printf "%.1f", 100 * t / hz / 5}'
}
resize() {
  local id
  id="$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)"
  xdotool windowsize "$id" "$1" "$2"
}

cat >"$work/title.txt" <<'EOF'
until //start_btn visible within 600000
ms 1500
shot title
ms 600000
EOF
# The level select once its buttons have come in: nothing on it moves.
cat >"$work/still.txt" <<'EOF'
until //start_btn visible within 600000
ms 1300
tap //start_btn
until //sbubble visible within 3000
ms 2800
tap //sbubble/nxtbtn
ms 1550
tap //nxtbtn
until //lbtn1 visible within 3000
ms 4000
shot still
ms 600000
EOF
# The autoplay's own script, taken from its source, then a last shot. Played in real time, a
# level card opens its lock only after the headless run's waits, so each card's tap also waits
# until the card has opened (its frame 2).
python3 - app/GameAutoplay.cpp "$work/play.txt" <<'EOF'
import re, sys
source = open(sys.argv[1]).read()
lines = re.findall(r'"([^"\\]*)\\n"', source)
with open(sys.argv[2], "w") as out:
    for line in lines:
        if line != "quit":
            out.write(line + "\n")
        card = re.match(r"until (//lbtn\d+) visible", line)
        if card:
            out.write(f"until {card.group(1)} frame 2 within 10000\n")
    out.write("ms 500\nshot end\nms 600000\n")
EOF

printf '%-34s %8s %10s\n' "window" "CPU" "peak"
for size in 800x600 1440x1080; do
  start "$work/title.txt" "$work/title-$size"
  resize "${size%x*}" "${size#*x}"
  wait_shot "$work/title-$size" title
  cpu="$(measure)"
  printf '%-34s %7s%% %7s MB\n' "title, $size" "$cpu" "$(peak_mb "$game_pid")"
  stop
done
start "$work/still.txt" "$work/still"
wait_shot "$work/still" still
cpu="$(measure)"
printf '%-34s %7s%% %7s MB\n' "still screen (level select), 800x600" "$cpu" "$(peak_mb "$game_pid")"
stop
# The whole play's CPU share is its CPU time over its length, from start to the last shot.
started="$(date +%s.%N)"
start "$work/play.txt" "$work/play"
wait_shot "$work/play" end
cpu="$(awk -v t="$(cpu_ticks "$game_pid")" -v hz="$ticks" -v from="$started" -v to="$(date +%s.%N)" \
  'BEGIN {printf "%.1f", 100 * t / hz / (to - from)}')"
printf '%-34s %7s%% %7s MB\n' "whole play, 800x600" "$cpu" "$(peak_mb "$game_pid")"
stop
