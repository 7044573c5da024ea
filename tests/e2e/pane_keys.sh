#!/usr/bin/env bash
# The two panes driven with the keyboard under a window manager, as on any desktop, in the
# language given. What each step did is checked on disk: a file processed (Ctrl+P, which goes to
# both panes) is encoded into the directory its pane shows, and a delete removes it.
#  A. At start the left pane has the keyboard: Down, Ctrl+P, without a click.
#  B. Tab from the left pane reaches the right path box, then the right pane.
#  C. A directory opened far down a long list shows its top, the cursor on its first line.
#  D. F5 keeps the selection and the cursor line.
#  E. Typing the start of a name reaches it; F. Shift+F10 opens the pop-up menu.
#  G. After a click on the empty space of a freshly opened list, End reaches its last file.
#  H. Del with files selected in both panes asks the left pane, then the right one.
# Every step is tried, and every failure is told, before the script ends.
# Usage: pane_keys.sh PROGRAM LANGUAGE (english or german)
set -euo pipefail
program=$(realpath "$1")
language=$2
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory

case $language in
english) leftTitle='Left pane' rightTitle='Right pane' processKey=p ;;
german) leftTitle='Linke Dateiliste' rightTitle='Rechte Dateiliste' processKey=v ;;
*) echo "unknown language $language"; exit 2 ;;
esac

mkdir -p start right top refresh
for f in p1 p2 p3 p4 p5 p6; do echo "$f" >"refresh/$f.txt"; done
for f in a1 a2 a3; do echo "$f" >"start/$f.txt"; done
for f in r1 r2; do echo "$f" >"right/$f.txt"; done
for i in $(seq -w 0 99); do mkdir "top/d_0$i"; done
for i in $(seq -w 0 99); do echo "f$i" >"top/d_090/f_0$i.txt"; done
echo last >top/zz.txt

failures=()
failed() { echo "FAILED: $1"; failures+=("$1"); }
# Whether an encoded file of stem (NAME.txt encoded into NAME.<something>) is complete in dir,
# waiting up to twenty seconds for it (jobs run in the idle class: on a busy machine they wait).
encoded() { # dir, stem
    local f
    for _ in $(seq 1 200); do
        for f in "$1/$2".*; do
            [ "$f" != "$1/$2.txt" ] && grep -q "^original file size" "$f" 2>/dev/null && return 0
        done
        sleep 0.1
    done
    return 1
}

# Opens a directory in the pane under x by typing it into its path box.
open_through_path_box() { # x, directory
    click_at $1 $comboY
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.5
}

# The window manager gives the focus as on a desktop; the program starts once it runs.
openbox >/dev/null 2>&1 &
wm=$!
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill $wm 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

create_settings "$program" || { echo "the first start made no settings"; exit 1; }
sed -i -e "s|^default left dir=.*|default left dir=$work/start|" -e "s|^default right dir=.*|default right dir=$work/right|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^confirm file delete=.*|confirm file delete=1|' \
    -e 's|^enable multi-part output=.*|enable multi-part output=0|' -e 's|^uuencode overwrite files=.*|uuencode overwrite files=1|' \
    -e 's|^uudecode overwrite Files=.*|uudecode overwrite Files=1|' -e "s|^language=.*|language=$language|" ostrel.ini

start_main_window "$program" 800 500 || { echo "no main window"; exit 1; }
# Under a window manager the window's position relative to its frame is no screen position.
X=$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left X: *//p')
Y=$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left Y: *//p')
leftX=$((X + WIDTH / 4))
rightX=$((X + WIDTH * 3 / 4))
comboY=$((Y + 30))
empty=$((Y + 300))
middle=$((Y + 200))

# A. No click: the keys go to the left pane, whose cursor is on its first line (".."), once the
# window manager has given the new window the keyboard (on a busy machine that takes a moment).
for _ in $(seq 1 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
    sleep 0.1
done
xdotool key Down ctrl+p
encoded start a1 || failed "A: Down and Ctrl+P at start processed nothing"

# B. From the left pane (clicked on its empty space, which takes its selection away) Tab goes to
#    the right path box; a path typed there and Enter, Tab to the right pane, End, Ctrl+P.
click_at $leftX $empty
sleep 0.2
xdotool key Tab ctrl+a
xdotool type --delay 10 "$work/top"
xdotool key Return
sleep 0.5
xdotool key Tab End ctrl+p
encoded top zz || failed "B: Tab did not reach the right path box and then the right pane"

# C. The right pane in top (through its path box) and clicked; far down the list of 100
#    directories, Enter on d_090 (the 92nd line): it opens at its top, so a click in the middle
#    of the pane hits one of its first files; opened so again, its cursor is on "..", and Down
#    selects f_000.txt.
open_d_090() {
    open_through_path_box $rightX "$work/top"
    click_at $rightX $middle
    sleep 0.2
    xdotool key Home
    xdotool key --delay 5 --repeat 91 Down
    xdotool key Return
    sleep 0.5
}
open_d_090
click_at $rightX $middle
sleep 0.2
xdotool key ctrl+p
shown=""
for _ in $(seq 1 50); do
    shown=$(ls top/d_090 | grep -v '\.txt$' || true)
    [ -n "$shown" ] && break
    sleep 0.1
done
case $shown in
f_00[0-9].* | f_01[0-9].*) ;;
*) failed "C: the opened directory did not show its top (the middle line was ${shown:-nothing})" ;;
esac
open_d_090
xdotool key Down ctrl+p
encoded top/d_090 f_000 || failed "C: the cursor was not on the first line of the opened directory"

# D. A list of its own in the right pane, p1.txt and p2.txt selected (the cursor on p2.txt), F5,
#    Ctrl+P: both processed; Down then goes on from p2.txt to p3.txt.
open_through_path_box $rightX "$work/refresh"
click_at $rightX $empty
sleep 0.2
xdotool key Home Down shift+Down
sleep 0.2
xdotool key F5
sleep 0.5
xdotool key ctrl+p
for f in p1 p2; do
    encoded refresh $f || failed "D: F5 dropped the selection of $f.txt"
done
xdotool key Down ctrl+p
encoded refresh p3 || failed "D: F5 lost the cursor line"

# E. Typing the start of a name (after a pause: letters typed in quick succession make one name).
sleep 0.5
xdotool type --delay 20 "p5"
xdotool key ctrl+p
encoded refresh p5 || failed "E: typing p5 did not reach p5.txt"

# F. Up to the line before, then Shift+F10 and the menu's Process.
xdotool key Up shift+F10
sleep 0.5
xdotool key $processKey
encoded refresh p4 || failed "F: Shift+F10 did not open the pop-up menu of the cursor line"

# G. The left pane opened anew through its path box, a click on its empty space, End: the last
#    file is selected (a3.txt), not "..". It is processed through the pop-up menu (menu key),
#    which acts on this pane alone.
open_through_path_box $leftX "$work/start"
click_at $leftX $empty
sleep 0.2
xdotool key End Menu
sleep 0.5
xdotool key $processKey
encoded start a3 || failed "G: End after a click on the empty space did not reach the last file"

# H. Each pane opened on a directory of its own, the first file selected in each (Home, Down);
#    Del asks the left pane first and alone, then the right one. Each is answered OK (the
#    default is Cancel: Shift+Tab goes to OK).
mkdir deleteLeft deleteRight
for f in x1 x2; do echo "$f" >"deleteLeft/$f.txt"; done
for f in y1 y2; do echo "$f" >"deleteRight/$f.txt"; done
open_through_path_box $leftX "$work/deleteLeft"
open_through_path_box $rightX "$work/deleteRight"
for x in $rightX $leftX; do
    click_at $x $empty
    sleep 0.2
    xdotool key Home Down
done
sleep 0.3
xdotool key Delete
wait_for_window --name "^$leftTitle\$" >/dev/null || failed "H: no question for the left pane"
sleep 0.5
if xdotool search --onlyvisible --name "^$rightTitle\$" >/dev/null 2>&1; then
    failed "H: the right pane asked while the left pane's question was open"
fi
xdotool key shift+Tab Return
sleep 0.5
wait_for_window --name "^$rightTitle\$" >/dev/null || failed "H: no question for the right pane after the left one"
xdotool key shift+Tab Return
sleep 0.5
[ ! -e deleteLeft/x1.txt ] || failed "H: x1.txt in the left pane was not deleted"
[ ! -e deleteRight/y1.txt ] || failed "H: y1.txt in the right pane was not deleted"
[ -e deleteLeft/x2.txt ] && [ -e deleteRight/y2.txt ] || failed "H: a file not selected was deleted"

kill -0 $pid 2>/dev/null || failed "the program ended early"
[ ${#failures[@]} -eq 0 ] || exit 1
echo "$language: keyboard at start, Tab order, a directory opened at its top, F5, typing a name, Shift+F10, End, one delete question after the other: all as expected"
