#!/usr/bin/env bash
# A real first start: the program, run in an empty directory on a virtual display, asks in a box
# without a title whether to create the settings file; Enter (OK is the default button) creates it
# with every default.
# The main window then opens; F1 shows its help; File > Exit closes it, which writes the settings
# once more (a new file replaces the old one) and ends the program.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory
"$program" &
pid=$!

box=$(wait_window_count 1 | sed -n 1p) || { echo "no box appeared"; exit 1; }
# A box without an owner has an empty title, not the program's name.
title=$(xdotool getwindowname "$box")
[ -z "$title" ] || { echo "the box without an owner is titled '$title'"; exit 1; }
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 100); do [ -f ostrel.ini ] && break; sleep 0.1; done
grep -q '^max part-size=32$' ostrel.ini || { echo "ostrel.ini missing or incomplete"; cat ostrel.ini; exit 1; }
grep -q '^language=english$' ostrel.ini
created=$(stat -c %i ostrel.ini)

main=$(wait_for_window --name '^Ostrel$') || { echo "no main window"; exit 1; }
kill -0 $pid || { echo "program ended early"; exit 1; }

# F1 opens the help window beside the main window.
xdotool windowfocus --sync "$main" key F1
wait_window_count 2 >/dev/null || { echo "F1 showed no help window"; exit 1; }

exit_through_menu "$main" $pid || { echo "program still running"; exit 1; }
pid=""
[ "$(stat -c %i ostrel.ini)" != "$created" ] || { echo "closing did not save the settings"; exit 1; }
grep -q '^max part-size=32$' ostrel.ini
echo "first start created ostrel.ini, showed the main window and saved on closing"
