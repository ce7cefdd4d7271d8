#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is
# missing, and puts the game font in place (once: builds never write into
# the checkout).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    cmake ninja-build g++ pkg-config clang
    libsdl2-dev libsdl2-ttf-dev libtinyxml2-dev libstb-dev libepoxy-dev libglm-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool mesa-utils libgl1-mesa-dri libx11-dev
    fonts-dejavu-core fonts-cabinsketch
)

# Another install (unattended upgrades, a second terminal) may hold the
# package manager's lock: wait for it rather than fail.
lock_wait=600 # seconds

# The package tools running now, as "process <pid> <name>".
package_tools_running() {
    local comm_file comm pid
    for comm_file in /proc/[0-9]*/comm; do
        read -r comm <"$comm_file" 2>/dev/null || continue
        case $comm in
            apt | apt-get | aptitude | dpkg | unattended-upgr)
                pid=${comm_file#/proc/}
                echo "process ${pid%/comm} $comm"
                ;;
        esac
    done
}

say_if_waiting() {
    local running
    running=$(package_tools_running | paste -sd ',' - | sed 's/,/, /g')
    if [ -n "$running" ]; then
        echo "Another package install is running ($running): waiting up to" \
            "$((lock_wait / 60)) minutes for it to release the package manager's lock."
    fi
}

# apt-get's lock time-out does not cover the package lists: retry while
# another update holds them.
update_package_lists() {
    local deadline=$((SECONDS + lock_wait)) output said=""
    until output=$("${sudo_cmd[@]}" apt-get update -qq 2>&1); do
        if [[ $output != *"Could not get lock"* ]] || ((SECONDS >= deadline)); then
            printf '%s\n' "$output" >&2
            return 1
        fi
        if [ -z "$said" ]; then
            echo "Waiting up to $((lock_wait / 60)) minutes for another package install:" \
                "$(grep -m1 'Could not get lock' <<<"$output" | sed 's/^E: //')"
            said=yes
        fi
        sleep 5
    done
}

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
    update_package_lists
    say_if_waiting
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
        -o DPkg::Lock::Timeout="$lock_wait" --no-install-recommends "${missing[@]}"
fi

# The game font: Cabin Sketch under the game's name, DejaVu Sans where it is
# missing (the game falls back to DejaVu by itself too).
font="$root/Assets/Art/Quillfen.ttf"
for candidate in /usr/share/fonts/truetype/cabinsketch/CabinSketch-Regular.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
    if [ -f "$candidate" ]; then
        cmp -s "$candidate" "$font" || cp "$candidate" "$font"
        break
    fi
done
