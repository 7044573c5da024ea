#!/usr/bin/env bash
# Installs what building, running and testing Ostrel needs on Debian (run as root).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config \
    qt6-base-dev libgl-dev qt6-translations-l10n \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang \
    xvfb xauth xdotool x11-utils openbox \
    sharutils >/dev/null
