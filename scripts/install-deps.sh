#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Only missing packages are installed; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3
  libzip-dev
  libcurl4-openssl-dev
  qtkeychain-qt6-dev gnome-keyring dbus-daemon
  python3-aiosmtpd openssl
  libssl-dev
  libqrencode-dev
  liblzma-dev
  zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxml2-utils
  poppler-utils
  zbar-tools
  qt6-translations-l10n
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
