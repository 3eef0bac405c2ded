#!/usr/bin/env bash
# Fails when a file of a layer includes a layer it must not use (the layers and their order are
# in design.md). One rule a line: the folder, then the include prefixes forbidden there.
set -euo pipefail
cd "$(dirname "$0")/.."
rules=(
  "game_engine kit/ shell/ game/"
)
status=0
for rule in "${rules[@]}"; do
  read -r folder forbidden <<<"$rule"
  for prefix in $forbidden; do
    # Committed and new files alike, so a plant is caught before it is committed.
    if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]${prefix}" \
        --include='*.h' --include='*.cpp' "$folder"); then
      echo "check-layers: $folder must not include ${prefix}:" >&2
      echo "$found" >&2
      status=1
    fi
  done
done
exit $status
