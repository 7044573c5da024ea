#!/usr/bin/env bash
# The settings notebook as a keyboard user works it, on a virtual display: Ctrl+S opens it, each
# page is reached with Ctrl+Tab and changed with its own Alt keys (the keys of the pages behind
# it change nothing), OK stores the pages, the language notice is answered, and File > Exit
# writes ostrel.ini, which then holds every value chosen.
# Usage: settings.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory
mkdir left

create_settings "$program"
grep -q '^confirm Exit=1$' ostrel.ini || { echo "unexpected first-run settings"; cat ostrel.ini; exit 1; }

"$program" &
pid=$!
main=$(wait_for_window --name '^Ostrel$') || { echo "no main window"; exit 1; }
xdotool windowfocus --sync "$main" key ctrl+s
book=$(wait_for_window --name '^Settings$') || { echo "Ctrl+S opened no notebook"; exit 1; }
xdotool windowfocus --sync "$book"
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }

# Directories: Alt+S belongs to the Encoding page and must do nothing here.
keys alt+s
keys alt+l ctrl+a
xdotool type --delay 20 "$work/left"
# Confirmations: never ask before exiting, do not ask before deleting.
keys ctrl+Tab alt+n alt+f
# Decoding: delete the encoded files after decoding.
keys ctrl+Tab alt+d
# Encoding: ask for every name, part size 4294967295, then no multi-part output.
keys ctrl+Tab alt+a alt+l ctrl+a
xdotool type --delay 20 "4294967295"
keys alt+s
# Language: the list above the current language holds german; typing cannot add another.
keys ctrl+Tab alt+l Up
xdotool type --delay 20 "klingon"
sleep 0.3
keys Return
# The notice that the language changes at the next start.
sleep 1
xdotool key Return
sleep 0.5
exit_through_menu "$main" $pid || { echo "program still running"; cat ostrel.ini; exit 1; }
pid=""

expect() {
    grep -qxF "$1" ostrel.ini || { echo "ostrel.ini lacks '$1'"; cat ostrel.ini; exit 1; }
}
expect "default left dir=$work/left"
expect "confirm Exit=2"
expect "confirm file delete=0"
expect "uudecode delete source=1"
expect "output file-name=0"
expect "enable multi-part output=0"
expect "max part-size=4294967295"
expect "language=german"
echo "the notebook stored every page's values in ostrel.ini"
