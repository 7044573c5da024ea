#!/usr/bin/env bash
# Side by side on one 64 MiB file of random bytes: uubench encode/decode against sharutils
# uuencode/uudecode. Each command runs 7 times into a fresh output; the best wall time counts.
# MB/s are of the 64 MiB of data in both directions. Checks that every output is byte-exact.
# Usage: bench/compare.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
mkdir -p "$work/ours" "$work/shar"
cd "$work"
size=$((64 * 1024 * 1024))
head -c $size /dev/urandom > data.bin

best() { # best wall time in seconds of a command run 7 times; $1 is the output to remove first
    local out=$1 t best=999
    shift
    for _ in 1 2 3 4 5 6 7; do
        rm -f "$out"
        sync
        t=$( { TIMEFORMAT=%3R; time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
        best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
    done
    echo "$best"
}
mbs() { echo "$1" | awk -v s=$size '{printf "%.0f", s / 1e6 / ($1 > 0 ? $1 : 0.001)}'; }

ours_enc=$(best ours/data.000 "$build/uubench" encode data.bin ours)
shar_enc=$(best shar/data.uue sh -c 'uuencode data.bin data.bin > shar/data.uue')
ours_dec=$(best ours/out.bin "$build/uubench" decode ours/out.bin ours/data.000)
shar_dec=$(best shar/out.bin uudecode -o shar/out.bin shar/data.uue)
cmp data.bin ours/out.bin
cmp data.bin shar/out.bin
# The same body lines: sharutils writes a backquote for 0, LF line ends, and always a zero-length
# line before "end" (ours only when the size is a multiple of 45).
cmp <(sed -n '/^begin /,/^end/p' ours/data.000 | tr -d '\r' | tr ' ' '`' | sed 1d | grep -v '^`$') \
    <(sed -n '/^begin /,/^end/p' shar/data.uue | sed 1d | grep -v '^`$')
printf '%-10s %10s %10s %8s\n' direction ours sharutils ratio
printf '%-10s %7s MB/s %5s MB/s %7s\n' encode "$(mbs "$ours_enc")" "$(mbs "$shar_enc")" \
    "$(echo "$shar_enc $ours_enc" | awk '{printf "%.1fx", $1 / $2}')"
printf '%-10s %7s MB/s %5s MB/s %7s\n' decode "$(mbs "$ours_dec")" "$(mbs "$shar_dec")" \
    "$(echo "$shar_dec $ours_dec" | awk '{printf "%.1fx", $1 / $2}')"
