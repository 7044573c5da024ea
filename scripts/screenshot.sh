#!/usr/bin/env bash
# Takes a screenshot of the main window on a virtual display: docs/mainwindow.png.
# Usage: scripts/screenshot.sh [build directory]
# Needs xvfb-run, xdotool, imagemagick and a small window manager (twm) for the title bar.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x700x24" "$0" "$build"
fi
work=$(mktemp -d)
cd "$work"
# Windows are placed at once, without asking for a click.
printf 'RandomPlacement\nUsePPosition "on"\nNoGrabServer\n' >"$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
wm=$!
trap 'kill $pid $wm 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 0.5
export PATH=/usr/bin:/bin OSTREL_INI= QT_QPA_PLATFORM=xcb
"$build/ostrel" &
pid=$!
source "$root/tests/e2e/xwindows.sh"
box=$(wait_for_window --class ostrel)
xdotool windowfocus --sync "$box" key Return
wait_for_window --name '^Ostrel$' >/dev/null
sleep 1
import -window root "$root/docs/mainwindow.png"
echo "wrote $root/docs/mainwindow.png"
