#!/usr/bin/env bash
# Dialogs, boxes and help as a user works them on a virtual display under a window manager
# (openbox), in English and in German.
#  1. On the Language page of the settings the list is opened with F4: Esc closes the list alone,
#     Up/Down and Enter choose the other language without pressing OK.
#  2. Enter then presses OK, the language notice comes and is closed: the main window has the
#     keyboard again, and File > Exit through the keyboard ends the program. Whether the keyboard
#     got lost there depended on whether the window manager took its steps before the program
#     closed the settings under the notice: the notice is closed with the mouse, and with Enter
#     while the window manager is held up a moment, as on a busy machine, where the keyboard was
#     lost every time. Four runs, the language changed each time, so that they alternate between
#     English and German.
# Then once in each language:
#  3. F1 in the settings brings help in front beside them, never over them; a click on Index
#     leaves it where it is; Esc closes it and the settings have the keyboard; Esc closes them and
#     the main window has it.
#  4. Two parts processed: the box about their order has a Help button; a click on it brings help
#     in front beside the box, which stays where it was; Esc gives the keyboard back to the box.
#  5. The output exists: F1 in that dialog puts help beside it; Esc, Esc: the main window has the
#     keyboard.
#  6. A file to encode under a name of one's own: the name dialog's Browse, then Esc and Esc: the
#     name dialog, then the main window has the keyboard again.
# Usage: dialog_keys.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail
program=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory

openbox >/dev/null 2>&1 &
wm=$!
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill -CONT $wm 2>/dev/null; kill $wm 2>/dev/null; rm -rf "$work"' EXIT
# The window manager is ready once it has named itself and settled.
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
sleep 1

lang=""
capture() { # file
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    if command -v import >/dev/null; then import -window root "$shots/$1"; else scrot -o "$shots/$1"; fi
}
fail() {
    echo "$lang: $1"
    capture "failed-$lang.png" || true
    exit 1
}
shot() { capture "$lang-$1.png" || true; }

# The program's visible windows, one id a line.
windows() { xdotool search --onlyvisible --class ostrel 2>/dev/null || true; }
count() { windows | grep -c . || true; }
# Waits up to 10 seconds until the program shows exactly N windows.
wait_count() {
    for _ in $(seq 1 100); do [ "$(count)" -eq "$1" ] && return 0; sleep 0.1; done
    return 1
}
# The window shown last that was not there before: newest_window "ids before".
newest_window() { windows | grep -vxF -f <(printf '%s\n' $1) | tail -n 1; }
# Waits up to 5 seconds until window $1 is the active one.
wait_active() {
    for _ in $(seq 1 50); do [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
# A window's inner place as "x y width height" (xwininfo's absolute corner: xdotool's is off by the
# title bar under openbox).
inner_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                             /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# A window's frame as "x y width height": its inner place widened by the frame openbox puts around it.
frame_of() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    set -- $(inner_of "$1") ${extents:-0 0 0 0}
    echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
}
# True when the frames of two windows share no point.
apart() {
    set -- $(frame_of "$1") $(frame_of "$2")
    (($1 + $3 <= $5 || $5 + $7 <= $1 || $2 + $4 <= $6 || $6 + $8 <= $2))
}
# Clicks inside window $1 at $2 pixels from its inner right edge and $3 from its bottom edge, the
# button held a moment as a hand holds it.
click_from_corner() {
    set -- $(inner_of "$1") "$2" "$3"
    point_at $(($1 + $3 - $5)) $(($2 + $4 - $6))
    xdotool mousedown 1 sleep 0.15 mouseup 1
}
# Clicks inside window $1 at $2, $3 from its inner top left corner.
click_in() {
    set -- $(inner_of "$1") "$2" "$3"
    click_at $(($1 + $5)) $(($2 + $6))
}
keys() { xdotool key --delay 80 "$@"; sleep 0.4; }

# The keys of each language: the Language page's label, the list key to the other language,
# Browse in the name dialog, the File menu and its Exit.
declare -A labelKey=([english]=l [german]=s) otherKey=([english]=Up [german]=Down)
declare -A browseKey=([english]=b [german]=d) fileKey=([english]=f [german]=d) exitKey=([english]=x [german]=b)
declare -A otherLanguage=([english]=german [german]=english)

# Starts the program on the language stored in ostrel.ini (sets lang, pid, main).
start() {
    lang=$(sed -n 's/^language=//p' ostrel.ini)
    start_main_window "$program" 800 560 || fail "no main window"
    wait_active "$main" || xdotool windowactivate --sync "$main"
}
# File > Exit with the keyboard; the program must end.
leave() {
    keys "alt+${fileKey[$lang]}" "${exitKey[$lang]}"
    for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    ! kill -0 $pid 2>/dev/null || fail "$1: File > Exit with the keyboard did not end the program"
    pid=""
}

# 1 and 2: the language list and the notice.
notice_round() { # round, how the notice is closed: mouse or held (Enter, the window manager held up)
    local before notebook box
    start
    before=$(windows)
    keys ctrl+s
    wait_count 2 || fail "$1: Ctrl+S opened no settings"
    notebook=$(newest_window "$before")
    keys ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab "alt+${labelKey[$lang]}" F4
    shot 1-list
    keys Escape
    [ "$(count)" -eq 2 ] || fail "$1: Esc in the open list closed the settings"
    keys F4 "${otherKey[$lang]}" Return
    [ "$(count)" -eq 2 ] || fail "$1: Enter in the open list pressed OK"
    wait_active "$notebook" || fail "$1: the settings lost the keyboard"
    keys Return
    wait_count 3 || fail "$1: OK after choosing the other language brought no notice"
    box=$(newest_window "$before $notebook")
    wait_active "$box" || fail "$1: the notice has not the keyboard"
    shot 2-notice
    if [ "$2" = mouse ]; then
        click_from_corner "$box" 52 24
    else
        kill -STOP $wm
        xdotool key Return
        sleep 0.5
        kill -CONT $wm
    fi
    wait_count 1 || fail "$1: closing the notice did not close it and the settings"
    wait_active "$main" || fail "$1: after the notice the main window has not the keyboard"
    leave "$1"
    grep -qx "language=${otherLanguage[$lang]}" ostrel.ini || fail "$1: the language chosen was not stored"
}

# 3 to 6: help, the boxes and dialogs of processing.
help_and_dialogs() {
    local notebook box help dialog place
    start
    keys ctrl+s
    wait_count 2 || fail "3: Ctrl+S opened no settings"
    notebook=$(newest_window "$main")
    wait_active "$notebook" || fail "3: the settings have not the keyboard"
    keys F1
    wait_count 3 || fail "3: F1 in the settings showed no help"
    help=$(newest_window "$main $notebook")
    wait_active "$help" || fail "3: the help is not in front with the keyboard"
    shot 3-help
    apart "$help" "$notebook" || fail "3: the help ($(frame_of "$help")) covers the settings ($(frame_of "$notebook"))"
    place=$(frame_of "$help")
    click_in "$help" 137 21
    sleep 0.5
    [ "$(frame_of "$help")" = "$place" ] || fail "3: a click on Index moved the help ($place, now $(frame_of "$help"))"
    keys Escape
    wait_count 2 || fail "3: Esc did not close the help"
    wait_active "$notebook" || fail "3: after the help the settings have not the keyboard"
    keys Escape
    wait_count 1 || fail "3: Esc did not close the settings"
    wait_active "$main" || fail "3: after the settings the main window has not the keyboard"

    # 4. The box about the order of the parts, and its Help button.
    click_in "$main" 200 400
    keys Home Down shift+Down ctrl+p
    wait_count 2 || fail "4: processing the parts asked nothing"
    box=$(newest_window "$main")
    place=$(frame_of "$box")
    click_from_corner "$box" 52 24
    wait_count 3 || fail "4: the box's Help showed no help"
    help=$(newest_window "$main $box")
    wait_active "$help" || fail "4: the help is not in front with the keyboard"
    shot 4-box-help
    [ "$(frame_of "$box")" = "$place" ] || fail "4: the box moved ($place, now $(frame_of "$box"))"
    apart "$help" "$box" || fail "4: the help ($(frame_of "$help")) covers the box ($(frame_of "$box"))"
    keys Escape
    wait_count 2 || fail "4: Esc did not close the help"
    wait_active "$box" || fail "4: after the help the box has not the keyboard"

    # 5. The output exists: help beside that dialog. Tab leads from Help on to OK.
    keys Tab Return
    sleep 0.5
    dialog=$(newest_window "$main")
    [ "$dialog" != "$box" ] && [ "$(count)" -eq 2 ] || fail "4: OK in the box did not go on to the existing output"
    wait_active "$dialog" || fail "5: the dialog has not the keyboard"
    keys F1
    wait_count 3 || fail "5: F1 in the dialog showed no help"
    help=$(newest_window "$main $dialog")
    shot 5-help
    apart "$help" "$dialog" || fail "5: the help ($(frame_of "$help")) covers the dialog ($(frame_of "$dialog"))"
    keys Escape
    wait_active "$dialog" || fail "5: after the help the dialog has not the keyboard"
    keys Escape
    wait_count 1 || fail "5: Esc did not close the dialog"
    wait_active "$main" || fail "5: after the dialog the main window has not the keyboard"

    # 6. The name dialog and its file dialog.
    keys Home Down Down Down ctrl+p
    wait_count 2 || fail "6: no name was asked for data.bin"
    dialog=$(newest_window "$main")
    wait_active "$dialog" || fail "6: the name dialog has not the keyboard"
    keys "alt+${browseKey[$lang]}"
    wait_count 3 || fail "6: Browse showed no file dialog"
    shot 6-browse
    keys Escape
    wait_count 2 || fail "6: Esc did not close the file dialog"
    wait_active "$dialog" || fail "6: after the file dialog the name dialog has not the keyboard"
    keys Escape
    wait_count 1 || fail "6: Esc did not close the name dialog"
    wait_active "$main" || fail "6: after the name dialog the main window has not the keyboard"
    leave 6
    cmp -s left/data.bin <(uudecode -o /dev/stdout <(cat left/data.001 left/data.002)) ||
        fail "the parts or data.bin changed"
    echo "$lang: help and the dialogs of processing keep the keyboard where the user works"
}

mkdir left
head -c 20000 /dev/urandom >left/data.bin
uuencode left/data.bin data.bin >all.uue
head -n 200 all.uue >left/data.001
tail -n +201 all.uue >left/data.002
rm all.uue
create_settings "$program" || fail "the first start made no settings"
sed -i -e "s|^default left dir=.*|default left dir=$work/left|" -e "s|^default right dir=.*|default right dir=$work|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^output file-name=.*|output file-name=0|' ostrel.ini

notice_round 1 mouse
notice_round 2 held
notice_round 3 held
notice_round 4 mouse
echo "the language list and its notice kept the keyboard in English and German"
help_and_dialogs
sed -i 's/^language=.*/language=german/' ostrel.ini
help_and_dialogs
