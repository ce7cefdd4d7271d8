#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang
    libsdl2-dev libsdl2-ttf-dev libtinyxml2-dev libstb-dev libepoxy-dev libglm-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool mesa-utils libgl1-mesa-dri libx11-dev
    fonts-dejavu-core fonts-cabinsketch
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
