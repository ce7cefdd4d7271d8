#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, then builds and runs every test:
# a normal build, the same tests under AddressSanitizer + UBSan, the threaded
# tests under ThreadSanitizer and the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
# Every test must run here: one that skips (a display test that cannot get
# its display) fails instead of being reported as not run.
export QUILLFEN_NO_SKIPS=1

configure() {  # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

run_tests() {  # build-dir, extra ctest arguments...
    local dir=$1
    shift
    # One X server per run; Mesa's software renderer serves the GL tests.
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

echo "== normal build"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
run_tests build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZER=address -DQUILLFEN_BENCHMARKS=OFF
cmake --build build-asan
run_tests build-asan

echo "== ThreadSanitizer (threaded tests only)"
configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZER=thread -DQUILLFEN_BENCHMARKS=OFF
cmake --build build-tsan
run_tests build-tsan

echo "== fuzz targets (clang, bounded time)"
configure build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZER=fuzz -DQUILLFEN_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz
run_tests build-fuzz

echo "== all tests passed"
