#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev sqlite3 libsodium-dev zlib1g-dev libzint-dev libxlsxwriter-dev
  libbenchmark-dev zbar-tools poppler-utils xvfb xauth clang libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core qt6-translations-l10n
  libcups2-dev cups-daemon cups-client qt6-charts-dev libqt6opengl6-dev
  qt6-webengine-dev
  qt6-svg-dev
  dpkg-dev
  file
  lintian
  desktop-file-utils
  appstream
  pxlib-dev
  libpq-dev
  postgresql
  postgresql-common
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Instalando pacotes: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
