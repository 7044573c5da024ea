#!/usr/bin/env bash
# An install into another prefix than the configured one, as a package or a user's own prefix
# makes it: the program finds its libraries and help files from its own place. A copy of
# german.dll cut to a third (an interrupted copy) lies first on LIBPATH and is passed over.
# The first start creates the settings; then in German, Ctrl+S opens "Einstellungen", where the
# language page offers English too (a section another program adds to ostrel.ini meanwhile stays
# when the program saves at its end); after that change the program starts in English, shows its
# icon and its help (F1).
# Usage: relocated_install.sh BUILD_DIRECTORY
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory
cmake --install "$build" --prefix "$work/moved" >/dev/null
program="$work/moved/bin/ostrel"
[ ! -e "$work/moved/bin/english.dll" ] || { echo "libraries installed beside the program"; exit 1; }
mkdir cut run
whole="$work/moved/lib/ostrel/german.dll"
head -c $(($(stat -c %s "$whole") / 3)) "$whole" >cut/german.dll
export LIBPATH="$work/cut"
cd run

create_settings "$program" || exit 1
sed -i 's/^language=english$/language=german/' ostrel.ini

"$program" &
pid=$!
main=$(wait_for_window --name '^Ostrel$') || { echo "no main window in German"; exit 1; }
grep -q "$work/moved/lib/ostrel/german.dll" /proc/$pid/maps || { echo "german.dll not the installed one"; exit 1; }
printf '[Other program]\nits key=C:\\its\\value\n' >>ostrel.ini
xdotool windowfocus --sync "$main" key ctrl+s
book=$(wait_for_window --name '^Einstellungen$') || { echo "no German settings notebook"; exit 1; }
xdotool windowfocus --sync "$book"
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
# Into the first page's left directory field, then on to the language page, the entry after German
# in its list (descending), OK, then the notice of the next start.
keys alt+l
keys ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
keys alt+s Down Return
sleep 1
xdotool key Return
sleep 0.5
# Datei > Beenden.
xdotool windowfocus --sync "$main" key alt+d
sleep 0.3
xdotool key b
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
! kill -0 $pid 2>/dev/null || { echo "program still running"; exit 1; }
grep -qx 'language=english' ostrel.ini || { echo "English was not offered"; cat ostrel.ini; exit 1; }
grep -qxF 'its key=C:\its\value' ostrel.ini || { echo "the other program's section is lost"; cat ostrel.ini; exit 1; }

start_main_window "$program" 800 600 || { echo "no main window in English"; exit 1; }
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (' || { echo "the main window has no icon"; exit 1; }
xdotool windowfocus --sync "$main" key F1
wait_window_count 2 >/dev/null || { echo "F1 showed no help window"; exit 1; }
exit_through_menu "$main" $pid || { echo "program still running"; exit 1; }
pid=""
echo "the install in another prefix started in both languages with its icon and help"
