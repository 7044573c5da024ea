#!/usr/bin/env bash
# Builds (if needed) and runs every test headless, each with its own time-out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
