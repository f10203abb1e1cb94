#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libfreetype-dev libssl-dev libsdl2-dev libpixman-1-dev
  fonts-dejavu-core fonts-wqy-microhei
  qt6-base-dev qt6-svg-dev libgl-dev
  iproute2 tshark python3-scapy iputils-ping
  gpsd gpsd-clients
  python3 python3-shapely python3-ephem
  python3-ais
  python3-crcmod
  geographiclib-tools
  pngcheck
  libgumbo-dev liburiparser-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libopenjp2-7-dev libopenjp2-tools
  liblzo2-dev libxml2-dev
  libjson-c-dev
  libbluetooth-dev
  proj-bin python3-pil python3-pyproj
  python3-numpy
  zip openssl
  python3-cryptography
  tshark
  lrzsz socat python3-pymodbus
  strace
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
