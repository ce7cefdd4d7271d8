#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillfen
# The game finds its content relative to the working directory.
exec ./build/quillfen
