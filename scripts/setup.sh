#!/usr/bin/env bash
# Installs what building, running and testing Ardvale needs, from Debian's packages only.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libqt6sql6-sqlite qt6-charts-dev qt6-translations-l10n
  libzint-dev libxlsxwriter-dev libsqlite3-dev
  fonts-noto-cjk
  fp-utils
  xvfb xauth poppler-utils python3-openpyxl zbar-tools odt2txt
  python3-spyne openssl
  cups cups-client
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
