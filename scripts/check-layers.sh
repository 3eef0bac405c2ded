#!/usr/bin/env bash
# Fails when a file includes a folder above its own layer. Each rule names a folder, then the
# folders its files may include; a quoted include of any other folder of the tree fails. The
# layers and what each holds are in docs/ARCHITECTURE.md.
set -euo pipefail
cd "$(dirname "$0")/.."

# The runtime from the ground up: a folder may use the folders of the lines above it only.
runtime_layers=(
  "runtime/services runtime/value runtime/geom"
  "runtime/events runtime/render"
  "runtime/display runtime/media"
  "runtime/animation"
  "runtime/system"
  "runtime/driver runtime/net runtime/module"
  "runtime/extensions"
)
below=""
rules=()
for layer in "${runtime_layers[@]}"; do
  for folder in $layer; do rules+=("$folder $folder $below"); done
  below="$below $layer"
done
rules+=(
  "resources resources runtime"
  "shell/settings shell/settings shell/log resources runtime"
  "shell/log shell/log shell/settings resources runtime"
  "kit kit shell/settings shell/log resources runtime"
  "game_engine game_engine resources runtime"
  "shell/boot shell/boot shell/settings shell/log kit game_engine resources runtime"
  "shell/host shell/host shell/settings shell/log kit game_engine resources runtime"
  "game game shell kit game_engine resources runtime"
  "engine_demo engine_demo game_engine resources runtime"
)
# The folders whose headers the rules speak of; includes of anything else (system and library
# headers, a folder's own relative includes) are not looked at.
tree="runtime|resources|shell|kit|game_engine|game|engine_demo|app|tools|content|tests|bench|fuzz"

status=0
for rule in "${rules[@]}"; do
  read -r folder allowed <<<"$rule"
  [[ -d $folder ]] || continue
  allowed_pattern=$(tr ' ' '\n' <<<"$allowed" | sed 's#$#/#' | paste -sd'|')
  # Committed and new files alike, so a plant is caught before it is committed.
  while IFS= read -r hit; do
    included=${hit#*\"}
    if ! grep -qE "^(${allowed_pattern})" <<<"$included"; then
      echo "check-layers: $folder must not include ${included%%\"*}: ${hit%%:*}" >&2
      status=1
    fi
  done < <(grep -rnoE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${tree})/[^\"]*\"" \
    --include='*.h' --include='*.cpp' "$folder" || true)
done
exit $status
