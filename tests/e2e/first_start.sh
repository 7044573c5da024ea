#!/usr/bin/env bash
# A real first start: the program, run in an empty directory on a virtual display, asks whether
# to create the settings file; Enter (OK is the default button) creates it with every default.
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export PATH=/usr/bin:/bin OSTREL_INI=
"$program" &
pid=$!
# Wait for the box to be mapped, then answer it with Enter.
win=""
for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --class ostrel 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "no box appeared"; exit 1; }
xdotool windowfocus --sync "$win" key Return
for _ in $(seq 1 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "program still running"; exit 1; fi
grep -q '^max part-size=32$' ostrel.ini || { echo "ostrel.ini missing or incomplete"; cat ostrel.ini; exit 1; }
grep -q '^language=english$' ostrel.ini
echo "first start created ostrel.ini"
