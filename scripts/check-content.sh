#!/usr/bin/env bash
# Regenerates the committed content from its generators into a temporary copy of the tree and
# fails on any difference, so that the art, the sounds and each generator's block of a
# library.json stay what their scripts make (content/README.md names the owner of each).
# Usage: scripts/check-content.sh [BUILD_DIR]   (the build whose sound_synth makes the sounds)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copied=(content tools/publisher_server/art tools/publisher_server/replies/cp)
for path in "${copied[@]}"; do
  mkdir -p "$work/$(dirname "$path")"
  cp -a "$path" "$work/$path"
done

# The art generators, each owning the files and the library.json block that content/README.md
# gives it. The spoken lines (content/game/voice) are left out: they are made by the speech
# synthesiser, which testing does not need.
generators=(
  content/game/art/src/scenery_art.py
  content/game/makeup/src/makeup_art.py
  content/game/portal/src/portal_art.py
  content/game/gallery/src/gallery_art.py
  content/game/dressup/src/draw.py
  content/game/dressup/src/library.py
  content/game/audio/src/chime.py
)
speech=(content/game/voice/src/make_voice.py content/game/voice/src/pitch.py)
echo "check-content: the spoken lines of content/game/voice are not regenerated (speech synthesis)"

status=0
# A new generator is checked once it is listed above.
while IFS= read -r script; do
  if [[ ! " ${generators[*]} ${speech[*]} " =~ " $script " ]]; then
    echo "check-content: $script is not listed in scripts/check-content.sh" >&2
    status=1
  fi
done < <(grep -rl --include='*.py' '^#!/usr/bin/env python3' content | sort)
for script in "${generators[@]}"; do
  if ! (cd "$work" && python3 "$script" >/dev/null); then
    echo "check-content: $script failed" >&2
    status=1
  fi
done

# The synthesised sounds; their OGG copies where this machine has the encoder.
synth="$build/tools/sound_synth/sound_synth"
if [[ -x $synth ]]; then
  "$synth" "$work/content/game/audio" "$work/content/engine_demo/audio" >/dev/null
  if command -v oggenc >/dev/null; then
    for name in game/audio/{bgSnd,clk,unlck,pageTurn,lockedTap,categoryPick,colourPick} \
      game/audio/{brushLoop,itemOn,itemOff,done} engine_demo/audio/{Music,Click,Hover}; do
      oggenc --quiet --quality 5 --serial 1 --output "$work/content/$name.ogg" \
        "$work/content/$name.wav"
    done
  else
    echo "check-content: no oggenc here; the OGG sounds are not regenerated"
  fi
else
  echo "check-content: $synth is not built; the synthesised sounds are not regenerated"
fi

# The publisher test server's icon sheet.
(cd "$work/tools/publisher_server/art" && bash render.sh)

# Byte for byte, but a library.json by its symbols: generators that share one file may write
# their blocks in either order.
same_library() {
  python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2])))' "$1" "$2"
}
for path in "${copied[@]}"; do
  while IFS= read -r line; do
    if [[ $line =~ ^Files\ (.*/library\.json)\ and\ (.*)\ differ$ ]] &&
      same_library "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; then
      continue
    fi
    echo "check-content: $line" >&2
    status=1
  done < <(diff -r --brief -x __pycache__ "$path" "$work/$path" || true)
done
if ((status)); then
  echo "check-content: the committed content differs from what its generators make (above);" \
    "run the generator and commit its output" >&2
fi
exit $status
