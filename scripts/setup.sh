#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop host need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    rapidjson-dev libplist-dev libpng-dev libjpeg-dev libtiff-dev libfreetype-dev libcurl4-openssl-dev
    openjdk-17-jdk-headless
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    fonts-dejavu-core
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libsdl2-dev libsdl2-mixer-dev
    xvfb xauth sox
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
