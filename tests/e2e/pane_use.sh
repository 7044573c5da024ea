#!/usr/bin/env bash
# The left pane and its combo box as a user drives them with mouse and keys on a virtual display,
# each step checked on disk: a file processed (Ctrl+P) is encoded into the directory the pane
# shows, so the encoded file tells where the pane is.
#  1. Enter a directory with the keyboard and come back with "..".
#  2. Pop-up Delete (Menu key) over an unselected file while two others are selected: the
#     question is answered OK; only the file under the menu is gone.
#  3. A file made outside shows after F5.
#  4. A list entry chosen with the keyboard (Alt+Down, Home, Enter) changes the pane.
#  5. A path typed into the combo box and Enter, then clicks into the field again: the pane
#     stays where the typed path took it.
# Usage: pane_use.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail
program=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory
mkdir -p top/sub typed
for f in a.txt b.txt c.txt top.txt; do echo "$f" >"top/$f"; done
echo inner >top/sub/inner.txt
echo typed >typed/typed.txt
echo start >start.txt

fail() { echo "$1"; [ -n "$shots" ] && import -window root "$shots/failed.png"; exit 1; }
shot() { [ -n "$shots" ] && { mkdir -p "$shots"; import -window root "$shots/$1.png"; } || true; }
# Waits for an encoded file of NAME (any part name that starts with its stem) in DIR.
wait_encoded() { # dir, stem
    for _ in $(seq 1 100); do
        f=$(find "$1" -maxdepth 1 -type f -name "$2*" ! -name "$2.txt" | head -n 1)
        [ -n "$f" ] && grep -q "^original file size" "$f" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# Selects the record in ROW (0 is the first) of the left pane, which has the focus, with the
# cursor keys, then processes it.
select_row() { xdotool key Home; for _ in $(seq 1 "$1"); do xdotool key Down; done; }
process() { select_row "$1"; xdotool key ctrl+p; }
focus_pane() { click_at $paneX $empty; sleep 0.2; }

create_settings "$program" || fail "the first start made no settings"
sed -i -e "s|^default left dir=.*|default left dir=$work/top|" -e "s|^default right dir=.*|default right dir=$work|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^confirm file delete=.*|confirm file delete=1|' \
    -e 's|^enable multi-part output=.*|enable multi-part output=0|' ostrel.ini

start_main_window "$program" 800 500 || fail "no main window"
paneX=$((X + WIDTH / 4))
empty=$((Y + 300))
comboY=$((Y + 30))

# 1. Into sub with Enter, process inner.txt there; back with ".." (the first record).
focus_pane
select_row 1
xdotool key Return
sleep 0.5
process 1
wait_encoded top/sub inner || fail "1: inner.txt was not processed in top/sub"
xdotool key Home Return
sleep 0.5
process 5
wait_encoded top top || fail "1: after .. the pane is not in top"
shot 1-back

# 2. a.txt and b.txt selected (Ctrl+Space adds to the selection), the cursor moved to c.txt
#    without selecting it, the menu key, Delete, and OK in the question (Shift+Tab to OK).
focus_pane
xdotool key F5
sleep 0.5
select_row 2
xdotool key ctrl+Down ctrl+space ctrl+Down Menu
sleep 0.5
shot 2-menu
xdotool key d
box=$(wait_for_window --name 'Left') || true
sleep 0.5
shot 2-question
xdotool key shift+Tab Return
sleep 0.5
[ ! -e top/c.txt ] || fail "2: c.txt under the menu was not deleted"
[ -e top/a.txt ] && [ -e top/b.txt ] || fail "2: a selected file was deleted"

# 3. A file made outside appears after F5.
echo outside >top/outside.txt
focus_pane
xdotool key F5
sleep 0.5
process 4
wait_encoded top outside || fail "3: outside.txt was not listed after F5"

# 4. The first list entry (the drive holding the current directory, whose entry is the
#    directory the program started in) chosen with the keyboard.
click_at $paneX $comboY
sleep 0.2
xdotool key alt+Down
sleep 0.5
shot 4-list
xdotool key Home Return
sleep 0.5
focus_pane
process 4
wait_encoded "$work" start || fail "4: the list entry chosen with the keyboard did not change the pane"

# 5. With a list entry in the field, a click into it, a path typed over it and Enter, then
#    clicks into the field again: the pane stays where the typed path took it.
click_at $paneX $comboY
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 "$work/typed"
xdotool key Return
sleep 0.5
click_at $paneX $comboY
sleep 0.5
click_at $((paneX + 20)) $comboY
sleep 0.5
shot 5-field
focus_pane
process 1
wait_encoded typed typed || fail "5: after clicks in the field the pane left typed/"

kill -0 $pid || fail "program ended early"
echo "into sub and back, pop-up delete of the record under the menu, refresh, list entry by keyboard, typed path kept: all as expected"
