#!/usr/bin/env bash
# The program decodes its own parts, on a virtual display. The left pane shows in/ with three
# files: y.bin (17,605 bytes: in 4 KB parts the last of seven holds two full lines), small.bin
# (300 bytes: fewer than eight full lines) and "my file.bin" (a blank in its name). Ctrl+A and
# Ctrl+P encode them into parts beside them; the files are moved away, F5 shows the parts alone,
# and Ctrl+A and Ctrl+P again decode every part ("uudecode delete source" is 1). In the end in/
# holds each file under its own name, byte for byte, and nothing else; no box was shown.
# Usage: own_sets.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
shots=${2:+$(realpath -m "$2")}
enter_scratch_directory
mkdir in out originals
head -c 17605 /dev/urandom >in/y.bin
head -c 300 /dev/urandom >in/small.bin
head -c 5000 /dev/urandom >"in/my file.bin"
cp in/* originals/

shot() { [ -z "$shots" ] || { mkdir -p "$shots" && import -window root "$shots/$1.png"; }; }

create_settings "$program"
sed -i -e "s|^default left dir=.*|default left dir=$work/in|" -e "s|^default right dir=.*|default right dir=$work/out|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^uudecode delete source=.*|uudecode delete source=1|' \
    -e 's|^uudecode confirm file-order=.*|uudecode confirm file-order=0|' \
    -e 's|^enable multi-part output=.*|enable multi-part output=1|' -e 's|^max part-size=.*|max part-size=4|' ostrel.ini

start_main_window "$program" 800 500 || { echo "no main window"; exit 1; }
select_all_and_process() {
    xdotool mousemove --sync $((X + WIDTH / 4)) $((Y + 300)) click 1
    xdotool key ctrl+a ctrl+p
}
# Waits until in/ holds exactly the names given (one a line, sorted) and each last part given in
# $complete holds its trailer; returns 1 after 20 seconds.
wait_listing() {
    for _ in $(seq 1 200); do
        if [ "$(ls in)" = "$1" ]; then
            whole=1
            for part in $complete; do grep -q "^original file size" "in/$part" || whole=0; done
            [ $whole = 1 ] && return 0
        fi
        sleep 0.1
    done
    echo "in/ holds:"; ls -l in
    return 1
}

select_all_and_process
parts=$(printf '%s\n' "my file.000" "my file.001" "my file.bin" small.000 small.bin \
    y.000 y.001 y.002 y.003 y.004 y.005 y.006 y.bin | sort)
complete="small.000 y.006"
wait_listing "$parts" || { echo "the encoding did not give the parts expected"; exit 1; }
grep -q "^original file size" "in/my file.001" || sleep 1
[ "$(grep -c '^M' in/y.006 || true)" = 2 ] || { echo "y.006 does not hold two full lines"; exit 1; }
grep -q "^begin 644 my file.bin" "in/my file.000" || { echo "the name is not written whole"; exit 1; }
shot encoded

rm in/y.bin in/small.bin "in/my file.bin"
xdotool key F5
sleep 0.5
select_all_and_process
complete=""
wait_listing "$(printf '%s\n' "my file.bin" small.bin y.bin | sort)" || { echo "the parts did not decode to the three files"; exit 1; }
sleep 0.5
for f in y.bin small.bin "my file.bin"; do
    cmp "originals/$f" "in/$f" || { echo "$f did not come back byte for byte"; exit 1; }
done
[ -z "$(ls out)" ] || { echo "something was written into out/"; ls -l out; exit 1; }
boxes=$(xdotool search --onlyvisible --class ostrel 2>/dev/null | grep -c . || true)
[ "$boxes" = 1 ] || { shot box; echo "a box was shown"; exit 1; }
kill -0 $pid || { echo "program ended early"; exit 1; }
shot decoded
echo "y.bin (last part of two full lines), small.bin and \"my file.bin\" encoded, then decoded from their parts byte for byte; nothing else written"
