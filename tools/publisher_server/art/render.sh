#!/usr/bin/env bash
# Renders the icon sheet the server ships (replies/cp/icons.png) from icons.svg.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert icons.svg -o ../replies/cp/icons.png
