#!/usr/bin/env bash
# Jobs never write over their input or each other, and derived part names decode back, as a user
# meets them on a virtual display. The left pane shows in/; every action is File > Process
# (Ctrl+P) on the left pane, so the parts land in in/ beside their inputs.
#  1. Automatic names with "uuencode overwrite files" on: encoding r.000 would name its part r.000.
#     A box says why the name is refused, the existing-file dialog asks; the new name r.uue is
#     taken and r.000 stays byte for byte.
#  2. a.bin and a.txt processed together, 32 KB parts: one job writes a.000, a.001, ...; the other
#     is refused a.000 with a box, and Escape in the dialog stops it. The parts decode to one input.
#  3. Names asked for (output file-name 0): the name o.uue, following parts numbered from it:
#     o.uue, o.uue001, ... keep one length, sort in part order and decode back to the input
#     (the work directory's name holds a dot, which must not change how names are derived).
# Checked with sharutils' uudecode. Usage: jobclashes.sh PROGRAM [SCREENSHOT-DIRECTORY]
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
shots=${2:+$(realpath -m "$2")}
enter_scratch_directory
export LC_ALL=C
mkdir in

fail() {
    echo "$1" >&2
    ls -l in >&2
    exit 1
}
# Prints the id of a visible window of the program other than the main window (a box or a
# dialog), waiting for it up to 15 seconds.
wait_for_other() {
    local id
    for _ in $(seq 1 150); do
        for id in $(xdotool search --onlyvisible --class ostrel 2>/dev/null || true); do
            [ "$id" != "$main" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
wait_gone() { # window id
    for _ in $(seq 1 150); do
        xdotool search --onlyvisible --class ostrel 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}
shot() { # name
    [ -n "$shots" ] && command -v import >/dev/null && { mkdir -p "$shots"; import -window root "$shots/$1.png"; }
    return 0
}
# Waits until the last file of in/ whose name matches the pattern (grep -E) holds the trailer
# that ends a whole output; prints the paths of all those files in name order.
wait_set() { # pattern
    local last
    for _ in $(seq 1 600); do
        last=$(ls in | grep -E "$1" | tail -n 1)
        if [ -n "$last" ] && grep -q "^original file size" "in/$last"; then
            ls in | grep -E "$1" | sed 's|^|in/|'
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# The box that says why a name is refused: pictured, answered with Enter. Then prints the id of
# the existing-file dialog that follows it.
refusal_then_dialog() { # label
    local box
    box=$(wait_for_other) || fail "$1: no box"
    shot "$1-refusal"
    xdotool windowfocus --sync "$box" key Return
    wait_gone "$box" || fail "$1: the box stayed"
    wait_for_other || fail "$1: no existing-file dialog"
}
decodes_to() { # original, parts... : the parts, in the order given, decode to original
    local original=$1
    shift
    rm -rf check && mkdir check
    cat "$@" | tr -d '\r' | (cd check && uudecode -o out.bin) || return 1
    cmp -s check/out.bin "$original"
}
start() {
    start_main_window "$program" 900 560 || fail "no main window"
    leftX=$((X + WIDTH / 4))
    empty=$((Y + 330))
}
stop() {
    kill $pid && wait $pid 2>/dev/null || true
    pid=""
}
process() { # "first" clicks the first file (the row under ".."); "all" selects everything
    xdotool mousemove --sync $leftX $empty click 1
    xdotool key F5
    sleep 0.5
    if [ "$1" = first ]; then
        xdotool mousemove --sync $leftX $((Y + 72)) click 1
    else
        xdotool key ctrl+a
    fi
    xdotool key ctrl+p
}

# A first start creates the settings file; then the left pane's directory and the settings.
create_settings "$program" || fail "the first start made no settings"
sed -i -e "s|^default left dir=.*|default left dir=$work/in|" -e "s|^default right dir=.*|default right dir=$work|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^output file-name=.*|output file-name=1|' \
    -e 's|^uuencode overwrite files=.*|uuencode overwrite files=1|' \
    -e 's|^enable multi-part output=.*|enable multi-part output=1|' -e 's|^max part-size=.*|max part-size=32|' ostrel.ini

# 1. The input's own name as its automatic part name.
head -c $((45 * 111)) /dev/urandom >in/r.000 # whole lines: sharutils wants the zero-length line
cp in/r.000 r.keep
start
process first
dialog=$(refusal_then_dialog 1)
shot 1-dialog
xdotool windowfocus --sync "$dialog" type --delay 30 r.uue
xdotool key Return
wait_set '^r\.uue$' >/dev/null || fail "1: r.uue was not written"
cmp -s in/r.000 r.keep || fail "1: r.000 changed"
decodes_to r.keep in/r.uue || fail "1: r.uue does not decode to r.000"
echo "1: r.000 kept, refused with a box, written as r.uue"
rm in/r.000 in/r.uue

# 2. Two inputs, one set of automatic names.
head -c $((45 * 93206)) /dev/urandom >in/a.bin
head -c $((45 * 93206)) /dev/urandom >in/a.txt
cp in/a.bin a.bin.keep
cp in/a.txt a.txt.keep
process all
dialog=$(refusal_then_dialog 2)
xdotool windowfocus --sync "$dialog" key Escape
wait_gone "$dialog" || fail "2: the dialog stayed"
parts=$(wait_set '^a\.[0-9]') || fail "2: no whole set of parts"
cmp -s in/a.bin a.bin.keep && cmp -s in/a.txt a.txt.keep || fail "2: an input changed"
decodes_to a.bin.keep $parts || decodes_to a.txt.keep $parts || fail "2: the parts decode to neither input"
echo "2: $(echo $parts | wc -w) parts of one input; the other job was refused a.000 and stopped"
rm -f in/a.*
stop

# 3. Names from the name dialog: o.uue, then numbered from it.
sed -i -e 's|^output file-name=.*|output file-name=0|' -e 's|^max part-size=.*|max part-size=4|' ostrel.ini
head -c $((45 * 444)) /dev/urandom >in/x.bin
start
process first
dialog=$(wait_for_other) || fail "3: no name dialog"
shot 3-name
xdotool windowfocus --sync "$dialog" type --delay 30 o.uue
xdotool key Return
parts=$(wait_set '^o\.uue') || fail "3: no whole set of parts"
[ "$(echo $parts | wc -w)" -ge 3 ] || fail "3: fewer than three parts"
lengths=$(for part in $parts; do echo ${#part}; done | sort -u | wc -l)
[ "$lengths" -le 2 ] || fail "3: the names grow from part to part: $parts"
decodes_to in/x.bin $parts || fail "3: the parts in name order do not decode to x.bin"
echo "3: $(echo $parts | xargs -n1 basename | tr '\n' ' ')decode to x.bin in name order"
kill -0 $pid || fail "program ended early"
