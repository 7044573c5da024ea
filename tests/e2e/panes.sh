#!/usr/bin/env bash
# The panes as a user works them, on a virtual display: the left pane shows in/, the right pane
# out/. A drag of in/data.bin onto the right pane encodes it into out/; selecting data.bin in
# the left pane and choosing File > Process encodes it into in/. Both encoded files decode back
# (with sharutils' uudecode) to data.bin byte for byte.
# Usage: panes.sh PROGRAM [SCREENSHOT]   (with SCREENSHOT, a picture of the window while jobs run)
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
shot=${2:+$(realpath -m "$2")}
enter_scratch_directory
mkdir in out
# A whole number of 45-byte lines: sharutils wants the zero-length line that only such text has.
head -c $((45 * 66667)) /dev/urandom >in/data.bin

# A first start creates the settings file; then the panes' first directories, no exit question
# and single-part output are set in it.
create_settings "$program"
sed -i -e "s|^default left dir=.*|default left dir=$work/in|" -e "s|^default right dir=.*|default right dir=$work/out|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^enable multi-part output=.*|enable multi-part output=0|' ostrel.ini

start_main_window "$program" 800 500 || { echo "no main window"; exit 1; }
# The records start below the menu bar and the combo box row; the first rows hold ".." and
# data.bin. Empty space lies further down in each pane.
row=$((Y + 75))
leftX=$((X + WIDTH / 4))
rightX=$((X + WIDTH * 3 / 4))
empty=$((Y + 300))

# Drag: a click on empty space focuses the left pane, Ctrl+A selects ".." and data.bin (only
# files are dragged), and the drag from a selected row drops on the right pane's empty space.
xdotool mousemove --sync $leftX $empty click 1
xdotool key ctrl+a
drag_between $leftX $row $rightX $empty

wait_file() { # directory, pattern
    for _ in $(seq 1 200); do
        f=$(find "$1" -maxdepth 1 -type f -name "$2" ! -name data.bin | head -n 1)
        [ -n "$f" ] && [ -s "$f" ] && grep -q "^original file size" "$f" 2>/dev/null && { echo "$f"; return 0; }
        sleep 0.1
    done
    return 1
}
dropped=$(wait_file out '*') || { echo "the drop made no encoded file in out/"; ls -l out; exit 1; }

# Process: select data.bin in the left pane by typing its name, then File > Process selected.
xdotool mousemove --sync $leftX $empty click 1
xdotool type --delay 50 data.bin
if [ -n "$shot" ]; then
    # A large file keeps its progress row on the screen long enough for the picture; the
    # selection (Ctrl+A) then holds it, data.bin and "..".
    head -c 1500000000 /dev/zero >in/big.bin
    xdotool key F5
    sleep 0.5
    xdotool mousemove --sync $leftX $empty click 1
    xdotool key ctrl+a ctrl+p
    sleep 0.5
    import -window "$main" "$shot"
    processed=$(wait_file in 'data*') || { echo "process made no encoded file in in/"; ls -l in; exit 1; }
else
    xdotool key alt+f
    sleep 0.3
    xdotool key p
    processed=$(wait_file in 'data*') || { echo "process made no encoded file in in/"; ls -l in; exit 1; }
fi

for encoded in "$dropped" "$processed"; do
    mkdir -p check && rm -f check/*
    tr -d '\r' <"$encoded" | (cd check && uudecode -o data.bin)
    cmp check/data.bin in/data.bin || { echo "$encoded does not decode to data.bin"; exit 1; }
done
kill -0 $pid || { echo "program ended early"; exit 1; }
echo "drop: $(basename "$dropped") in out/, process: $(basename "$processed") in in/; both decode to data.bin"
