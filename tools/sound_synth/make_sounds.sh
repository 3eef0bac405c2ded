#!/usr/bin/env bash
# Regenerates the game's sounds in content/game/audio and the engine demo's in
# content/engine_demo/audio: WAV from sound_synth, OGG from oggenc
# (Debian's vorbis-tools), with a fixed stream serial so the same score gives the same files.
# Usage: tools/sound_synth/make_sounds.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=content/game/audio
demo=content/engine_demo/audio
cmake --build "$build" --target sound_synth >/dev/null
mkdir -p "$out" "$demo"
"$build"/tools/sound_synth/sound_synth "$out" "$demo"
taps=(pageTurn lockedTap categoryPick colourPick brushLoop itemOn itemOff done)
for name in "$out"/bgSnd "$out"/clk "$out"/unlck "${taps[@]/#/$out/}" "$demo"/Music "$demo"/Click "$demo"/Hover; do
  oggenc --quiet --quality 5 --serial 1 --output "$name.ogg" "$name.wav"
done
ls -l "$out" "$demo"
