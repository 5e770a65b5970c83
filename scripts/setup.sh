#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop host need, and the cross
# compilers, qemu-user and the 32-bit and 64-bit ARM (armhf, arm64) libraries of the ARM builds.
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
    g++-arm-linux-gnueabihf g++-aarch64-linux-gnu qemu-user
)
# What the game library and its unit suite link on ARM. SDL2's ARM packages are left out: they
# can't be installed beside the host's, and the ARM builds have no desktop window or sound.
arm_architectures=(armhf arm64)
arm_packages=(
    libstdc++6 libplist-dev libpng-dev libjpeg-dev libtiff-dev libfreetype-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev libegl-dev libgles-dev
)
for arch in "${arm_architectures[@]}"; do
    for p in "${arm_packages[@]}"; do
        packages+=("$p:$arch")
    done
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
added_architecture=no
for arch in "${arm_architectures[@]}"; do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        echo "setup: adding the $arch architecture"
        $SUDO dpkg --add-architecture "$arch"
        added_architecture=yes
    fi
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && [ "$added_architecture" = no ]; then
    exit 0
fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
