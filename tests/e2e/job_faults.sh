#!/usr/bin/env bash
# A running decode's output and source under a user's hands, on a virtual display, with
# "uudecode delete source" on: the left pane shows in/ with d1.uue, the right pane out/. A busy
# program at normal priority shares the processor with the program, so that the decode job, at
# idle priority, is still running while the script acts.
#  1. d1.uue dragged to the right pane; after F5 the growing output is selected there and d1.uue
#     in the left pane, and Del pressed: both panes refuse, each with a box, and both files stay.
#     Once the job is done, d1.bin holds the original bytes and d1.uue is gone.
#  2. The same drag, and the output directory removed while the job writes: the job says so,
#     and d1.uue is still there, byte for byte.
# Usage: job_faults.sh PROGRAM [SCREENSHOT-DIRECTORY]
set -euo pipefail
program=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
source "$(dirname "$(realpath "$0")")/xwindows.sh"
enter_scratch_directory
mkdir in out
hog=""
trap '[ -n "$hog" ] && kill $hog 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

shot() { # name
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    if command -v import >/dev/null; then
        import -window root "$shots/$1.png"
    elif command -v convert >/dev/null; then
        convert x:root "$shots/$1.png"
    fi
    return 0
}
fail() {
    echo "$1" >&2
    ls -la in out >&2 || true
    shot failed
    exit 1
}
busy() { taskset -c 0 bash -c 'while :; do :; done' & hog=$!; }
idle() { [ -n "$hog" ] && kill $hog && wait $hog 2>/dev/null || true; hog=""; }
# Waits for the running decode's output of d1.bin in out/, under the name it has while it is
# written or under its own, and prints its path. (A job makes its file under a name of its own
# first, for an instant, and then moves it to the name it is written under.)
wait_output() {
    local name
    for _ in $(seq 1 300); do
        for name in out/.d1.bin.ostrel-incomplete out/d1.bin; do
            [ -e $name ] && { echo "$name"; return 0; }
        done
        sleep 0.05
    done
    return 1
}
# Answers every box of the program that shows within a few seconds with Enter; prints how many.
answer_boxes() { # label
    local count=0 id
    while id=$(other_window 30); do
        count=$((count + 1))
        [ $count -le 10 ] || break
        shot "$1-box$count"
        xdotool windowfocus --sync "$id" key Return
        for _ in $(seq 1 50); do
            xdotool search --onlyvisible --class ostrel 2>/dev/null | grep -qx "$id" || break
            sleep 0.1
        done
    done
    echo $count
}
# Prints the id of the newest visible window of the program other than the main window (a box
# shown while another waits lies over it and takes the keys), waiting up to $1 tenths of a second.
other_window() {
    local id
    for _ in $(seq 1 "$1"); do
        id=$(xdotool search --onlyvisible --class ostrel 2>/dev/null | grep -vx "$main" | sort -n | tail -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
drag_d1() {
    xdotool mousemove --sync $leftX $empty click 1
    xdotool key ctrl+a
    drag_between $leftX $row $rightX $empty
}

# Whole 45-byte lines, as sharutils wants them.
head -c $((45 * 1600000)) /dev/urandom >d1.bin.original
uuencode d1.bin <d1.bin.original >in/d1.uue
cp in/d1.uue d1.uue.original

create_settings "$program" || fail "the first start made no settings"
sed -i -e "s|^default left dir=.*|default left dir=$work/in|" -e "s|^default right dir=.*|default right dir=$work/out|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^confirm file delete=.*|confirm file delete=0|' \
    -e 's|^uudecode delete source=.*|uudecode delete source=1|' ostrel.ini

# The program on the first processor, which the busy program shares.
printf '#!/bin/sh\nexec taskset -c 0 "%s"\n' "$program" >pinned
chmod +x pinned
start_main_window ./pinned 900 560 || fail "no main window"
row=$((Y + 75))
leftX=$((X + WIDTH / 4))
rightX=$((X + WIDTH * 3 / 4))
empty=$((Y + 330))

# 1. Del on the running decode's output (right pane) and its source (left pane).
busy
drag_d1
growing=$(wait_output) || fail "1: the decode did not start"
# F5 shows the growing output; then the first file of each pane is selected with the keyboard:
# d1.uue on the left, the growing output on the right.
xdotool mousemove --sync $rightX $empty click 1
xdotool key F5
sleep 0.5
xdotool mousemove --sync $leftX $empty click 1
xdotool key Home Down
xdotool mousemove --sync $rightX $empty click 1
xdotool key Home Down
sleep 0.3
shot 1-selected
xdotool key Delete
boxes=$(answer_boxes 1)
[ "$boxes" = 2 ] || fail "1: $boxes boxes instead of one refusal from each pane"
# Two refusals show the job was running at Del; it may end while the boxes are answered, so
# the files are checked as the job leaves them at either point: a growing output deleted by the
# pane could not be put in place, and a source is deleted only together with the whole output.
[ "$growing" = "out/.d1.bin.ostrel-incomplete" ] || fail "1: the output being written looks finished: $growing"
[ -e $growing ] || [ -e out/d1.bin ] || fail "1: the growing output was deleted"
cmp -s in/d1.uue d1.uue.original || [ -e out/d1.bin ] || fail "1: the source was deleted or changed while the job ran"
idle
for _ in $(seq 1 600); do [ -e out/d1.bin ] && [ ! -e in/d1.uue ] && break; sleep 0.1; done
cmp -s out/d1.bin d1.bin.original || fail "1: d1.bin does not hold the original bytes"
[ ! -e in/d1.uue ] || fail "1: a whole decode kept its source with delete source on"
[ "$(ls -A out)" = d1.bin ] || fail "1: more than d1.bin was left in out/"
echo "1: both panes refused while the job ran; d1.bin whole, d1.uue deleted after it"

# 2. The output directory removed while the job writes: the source stays.
cp d1.uue.original in/d1.uue
rm -f out/d1.bin
xdotool mousemove --sync $leftX $empty click 1
xdotool key F5
sleep 0.5
busy
drag_d1
growing=$(wait_output) || fail "2: the decode did not start"
rm -rf out
idle
boxes=$(answer_boxes 2)
[ "$boxes" = 1 ] || fail "2: $boxes boxes instead of the job's one report"
sleep 1
cmp -s in/d1.uue d1.uue.original || fail "2: the source is gone although its output was removed"
[ ! -e out ] || fail "2: something was written into the removed directory's place"
echo "2: the job reported the removed output and kept d1.uue"
kill -0 $pid || fail "the program ended early"
