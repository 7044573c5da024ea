#!/usr/bin/env bash
# Installs what is missing to build and run Ostrel, builds the program into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'TEXT'
There is no display to show Ostrel's window on (DISPLAY is not set). Start it from a desktop
session, or through "ssh -X" from one. On a machine without any, a virtual display runs it
unseen (Debian package xvfb):
    xvfb-run -a bash scripts/start.sh
TEXT
    exit 1
fi
bash scripts/install-deps.sh program
bash scripts/build.sh
exec ./build/ostrel
