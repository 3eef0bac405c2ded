#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  libsdl2-dev libsdl2-mixer-dev libvorbis-dev libcairo2-dev librsvg2-dev libpango1.0-dev
  fonts-noto-cjk fonts-dejavu-core libpng-dev libturbojpeg0-dev libjpeg-dev libstb-dev
  libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libzip-dev zlib1g-dev libsqlite3-dev
  libcpp-httplib-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev sox librsvg2-bin curl
  libfontconfig-dev xvfb
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
