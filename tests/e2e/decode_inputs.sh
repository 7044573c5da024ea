#!/usr/bin/env bash
# Decoding as a user meets it, on a virtual display. The left pane shows in/ with a named pipe, a
# post (mail headers, a begin line of about 300 characters naming a long path, a comment line
# before the data) and a damaged text (one length character changed). Ctrl+A and Ctrl+P in the
# left pane: one box names the pipe, which is never opened; then the post decodes byte for byte
# and its source goes ("uudecode delete source" is 1), while the damaged text gives one box and
# stays.
# Usage: decode_inputs.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xwindows.sh"
shots=${2:+$(realpath -m "$2")}
enter_scratch_directory
mkdir in out
head -c 5000 /dev/urandom >data.bin
mkfifo in/pipe
long="/home/u/$(head -c 280 /dev/zero | tr '\0' d)/report.pdf"
{
    printf 'From: someone\nSubject: the report\n\n'
    uuencode data.bin "$long" | sed '1a # packed by hand'
} >in/post.uue
uuencode data.bin damaged.bin | sed '20s/^M/L/' >in/damaged.uue

shot() { [ -z "$shots" ] || { mkdir -p "$shots" && import -window root "$shots/$1.png"; }; }

# A first start creates the settings file; then the panes' directories and the settings of
# this run are set in it.
create_settings "$program"
sed -i -e "s|^default left dir=.*|default left dir=$work/in|" -e "s|^default right dir=.*|default right dir=$work/out|" \
    -e 's|^confirm Exit=.*|confirm Exit=2|' -e 's|^uudecode delete source=.*|uudecode delete source=1|' ostrel.ini

start_main_window "$program" 800 500 || { echo "no main window"; exit 1; }
xdotool mousemove --sync $((X + WIDTH / 4)) $((Y + 300)) click 1
xdotool key ctrl+a ctrl+p

# The box that names the pipe comes while the window answers; Enter closes it.
box=$(wait_window_count 2 | tail -n 1) || { echo "no box about the pipe: the window may be frozen"; exit 1; }
shot pipe-box
xdotool windowfocus --sync "$box" key Return

for _ in $(seq 1 100); do [ -f in/report.pdf ] && [ ! -f in/post.uue ] && break; sleep 0.1; done
cmp data.bin in/report.pdf || { echo "the post did not decode to data.bin"; ls -l in; exit 1; }
[ ! -e in/post.uue ] || { echo "the post's source was kept"; exit 1; }

box=$(wait_window_count 2 | tail -n 1) || { echo "no box about the damaged text"; exit 1; }
shot damaged-box
xdotool windowfocus --sync "$box" key Return
sleep 0.5
[ -f in/damaged.uue ] || { echo "the damaged text was deleted"; exit 1; }
[ -p in/pipe ] || { echo "the pipe was replaced"; exit 1; }
[ ! -e in/pipe.000 ] || { echo "the pipe was encoded"; exit 1; }
kill -0 $pid || { echo "program ended early"; exit 1; }
shot after
echo "pipe named in a box and left alone, post decoded byte for byte, damaged text reported and kept"
