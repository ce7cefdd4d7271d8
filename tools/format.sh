#!/usr/bin/env bash
# Formats every C++ source the repository tracks with the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.h' '*.cpp' '*.inl' | xargs -0 clang-format -i
