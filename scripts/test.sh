#!/usr/bin/env bash
# Builds the program and the tests (if needed) and runs every test headless, each with its own
# time-out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --tests
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
