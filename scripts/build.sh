#!/usr/bin/env bash
# Configures build/ and builds the program with its resource libraries and help files; with
# --tests, also every test and benchmark. A build/ configured before is kept as it was made
# (generator, build type); a new one is a Release build with Ninja. Further arguments go to the
# configure step.
# Usage: scripts/build.sh [--tests] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(--target ostrel)
options=()
if [ "${1:-}" = --tests ]; then
    shift
    targets=()
    options=(-DOSTREL_TESTS=ON -DOSTREL_BENCH=ON)
fi
if [ -f build/CMakeCache.txt ]; then
    made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' build/CMakeCache.txt)
    if [ "$made_for" != "$(pwd -P)" ]; then
        echo "build/ was configured for another checkout ($made_for)." >&2
        echo "Remove it (rm -rf build) and run this again." >&2
        exit 1
    fi
    cmake -S . -B build "${options[@]}" "$@"
else
    # The program alone needs none of the test packages.
    [ ${#options[@]} -gt 0 ] || options=(-DOSTREL_TESTS=OFF -DOSTREL_BENCH=OFF)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" "$@"
fi
cmake --build build -j"$(nproc)" "${targets[@]}"
