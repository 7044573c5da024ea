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
box=""
for _ in $(seq 1 100); do
    box=$(xdotool search --onlyvisible --class ostrel 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$box" key Return
main=""
for _ in $(seq 1 100); do
    main=$(xdotool search --onlyvisible --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
    [ -n "$main" ] && break
    sleep 0.1
done
sleep 1
import -window root "$root/docs/mainwindow.png"
echo "wrote $root/docs/mainwindow.png"
