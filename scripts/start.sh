#!/usr/bin/env bash
# Sets up, builds and starts Ostrel from the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/ostrel
