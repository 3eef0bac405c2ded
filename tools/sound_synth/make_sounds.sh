#!/usr/bin/env bash
# Regenerates the game's sounds in content/game/audio: WAV from sound_synth, OGG from oggenc
# (Debian's vorbis-tools), with a fixed stream serial so the same score gives the same files.
# Usage: tools/sound_synth/make_sounds.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=content/game/audio
cmake --build "$build" --target sound_synth >/dev/null
mkdir -p "$out"
"$build"/tools/sound_synth/sound_synth "$out"
for name in bgSnd clk unlck; do
  oggenc --quiet --quality 5 --serial 1 --output "$out/$name.ogg" "$out/$name.wav"
done
ls -l "$out"
