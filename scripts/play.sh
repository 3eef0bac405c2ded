#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window on a desktop, otherwise a headless autoplay.
# The publisher test server runs on a free loopback port for the length of the game, and the game
# talks to it, unless PLUMERINA_PUBLISHER already names a publisher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMERINA_TESTS=OFF \
  -DPLUMERINA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target plumerina content tools_publisher_server
out="${PLUMERINA_OUT:-$PWD/play-output}"
mkdir -p "$out"

if [ -z "${PLUMERINA_PUBLISHER:-}" ]; then
  ports="$(mktemp -t plumerina-publisher.XXXXXX)"
  "$build/tools/publisher_server/publisher_server" --log "$out/publisher-requests.jsonl" \
    >"$ports" 2>"$out/publisher-server.log" &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$ports"' EXIT
  # The server prints its port on its first line once it listens.
  for _ in $(seq 100); do
    [ -s "$ports" ] && break
    kill -0 "$server" 2>/dev/null || { echo "The publisher test server did not start:" >&2;
      cat "$out/publisher-server.log" >&2; exit 1; }
    sleep 0.05
  done
  port="$(head -n 1 "$ports")"
  [ -n "$port" ] || { echo "The publisher test server gave no port" >&2; exit 1; }
  export PLUMERINA_PUBLISHER="http://127.0.0.1:$port"
  export PLUMERINA_ANALYTICS="${PLUMERINA_ANALYTICS:-$PLUMERINA_PUBLISHER/collect}"
  echo "Publisher test server on $PLUMERINA_PUBLISHER (requests in $out/publisher-requests.jsonl)"
fi

status=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/app/plumerina" "$@" || status=$?
else
  "$build/app/plumerina" --headless --out "$out" "$@" || status=$?
  echo "No display: the headless autoplay wrote its screenshots to $out"
fi
exit "$status"
