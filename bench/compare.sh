#!/usr/bin/env bash
# Side by side on one 64 MiB file of random bytes, in one run: uubench encode/decode, sharutils
# uuencode/uudecode, and `cat` of the same encoded file (a plain copy: what reading and writing
# that many bytes costs on this disk). Then a multi-part decode: the same 640 KiB of data as
# parts of 1 KB and as one file. Last, many small files in one action (batchbench, COUNT files of
# 1 KiB through the main window against the codec on one thread; 10000 unless FILES says).
#
# The commands take turns, round after round (7 rounds), each into a fresh output after a
# `sync`, so that a busy moment of a shared machine or the write-back of an earlier output
# weighs on all of them alike; the best wall time of each counts, and the ratios are of those.
# Each timed command is one process started straight from here (a redirection is this shell's,
# never a shell of its own): starting a process costs milliseconds on some machines. The same
# commands on an empty file show what starting, opening and closing cost apart from the bytes.
# Checks that every output is byte-exact. The work directory must be on a disk's file system,
# not tmpfs (the copy would cost nothing there); by default it is BUILD_DIR/compare-work.
# Usage: bench/compare.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
work=${2:-$build/compare-work}
mkdir -p "$work"
if [ "$(stat -f -c %T "$work")" = tmpfs ]; then
    echo "compare.sh: $work is on tmpfs; give a directory on a disk" >&2
    exit 2
fi
cd "$work"
rm -rf ours shar copy parts one empty
mkdir -p ours/enc shar copy parts one empty/enc
size=$((64 * 1024 * 1024))
small=$((640 * 1024))
rounds=7
# Written in pieces of 1 MiB, as a copy or a download writes a file: one written 4 KiB at a time
# (as `head` writes) is kept in the page cache in pieces of 4 KiB, and reading it costs about twice
# as much on some machines.
dd if=/dev/urandom of=data.bin bs=1M count=$((size / 1048576)) iflag=fullblock status=none
head -c $small /dev/urandom > small.bin
: > empty.bin

# Wall time in seconds of one run of a command; $1 is the output to remove first.
once() {
    local out=$1
    shift
    rm -f "$out"
    sync
    { TIMEFORMAT=%3R; time "$@" >/dev/null 2>&1; } 2>&1 | tail -1
}
# The same for a command that writes its standard output into $1.
once_into() {
    local out=$1
    shift
    rm -f "$out"
    sync
    { TIMEFORMAT=%3R; time "$@" >"$out" 2>/dev/null; } 2>&1 | tail -1
}
declare -A best
keep() { # keep NAME SECONDS: the lowest time of NAME
    local old=${best[$1]:-999}
    best[$1]=$(echo "$2 $old" | awk '{print ($1 < $2) ? $1 : $2}')
}

# The inputs of the decodes and the copy, made once.
"$build/uubench" encode data.bin ours
"$build/uubench" encode small.bin parts --part-size 1
"$build/uubench" encode small.bin one
"$build/uubench" encode empty.bin empty
part_count=$(ls parts | wc -l)

for _ in $(seq $rounds); do
    keep ours_enc "$(once ours/enc/data.000 "$build/uubench" encode data.bin ours/enc)"
    keep cat "$(once_into copy/data.000 cat ours/data.000)"
    keep ours_dec "$(once ours/out.bin "$build/uubench" decode ours/out.bin ours/data.000)"
    keep shar_enc "$(once_into shar/data.uue uuencode data.bin data.bin)"
    keep shar_dec "$(once shar/out.bin uudecode -o shar/out.bin shar/data.uue)"
    keep parts_dec "$(once parts.out "$build/uubench" decode parts.out parts/*)"
    keep one_dec "$(once one.out "$build/uubench" decode one.out one/small.000)"
    keep empty_enc "$(once empty/enc/empty.000 "$build/uubench" encode empty.bin empty/enc)"
    keep empty_cat "$(once_into empty/copy cat empty/empty.000)"
    keep empty_dec "$(once empty/out "$build/uubench" decode empty/out empty/empty.000)"
done

cmp data.bin ours/out.bin
cmp data.bin shar/out.bin
cmp ours/data.000 ours/enc/data.000
cmp ours/data.000 copy/data.000
cmp small.bin parts.out
cmp small.bin one.out
cmp empty.bin empty/out
cmp empty/empty.000 empty/copy
# The same body lines: sharutils writes a backquote for 0, LF line ends, and always a zero-length
# line before "end" (ours only when the size is a multiple of 45).
cmp <(sed -n '/^begin /,/^end/p' ours/data.000 | tr -d '\r' | tr ' ' '`' | sed 1d | grep -v '^`$') \
    <(sed -n '/^begin /,/^end/p' shar/data.uue | sed 1d | grep -v '^`$')

mbs() { echo "$1" | awk -v s=$size '{printf "%.0f", s / 1e6 / ($1 > 0 ? $1 : 0.001)}'; }
ratio() { echo "$1 $2" | awk '{printf "%.2fx", $1 / ($2 > 0 ? $2 : 0.001)}'; }
encoded=$(stat -c %s ours/data.000)
echo "64 MiB of data ($((encoded / 1000000)) MB encoded), best of $rounds rounds, on $(stat -f -c %T .) in $work"
printf '%-8s %9s %9s %9s %9s %12s %12s\n' direction ours sharutils cat ours/cat sharutils/ours ''
printf '%-8s %7ss %8ss %8ss %9s %12s   (%s MB/s; sharutils %s MB/s)\n' encode "${best[ours_enc]}" "${best[shar_enc]}" \
    "${best[cat]}" "$(ratio "${best[ours_enc]}" "${best[cat]}")" "$(ratio "${best[shar_enc]}" "${best[ours_enc]}")" \
    "$(mbs "${best[ours_enc]}")" "$(mbs "${best[shar_enc]}")"
printf '%-8s %7ss %8ss %8ss %9s %12s   (%s MB/s; sharutils %s MB/s)\n' decode "${best[ours_dec]}" "${best[shar_dec]}" \
    "${best[cat]}" "$(ratio "${best[ours_dec]}" "${best[cat]}")" "$(ratio "${best[shar_dec]}" "${best[ours_dec]}")" \
    "$(mbs "${best[ours_dec]}")" "$(mbs "${best[shar_dec]}")"
echo "640 KiB decoded from $part_count parts of 1 KB: ${best[parts_dec]} s; from one file: ${best[one_dec]} s" \
    "($(ratio "${best[parts_dec]}" "${best[one_dec]}"))"
echo "An empty file: encode ${best[empty_enc]} s, decode ${best[empty_dec]} s, cat of its encoded text ${best[empty_cat]} s"

# Many small files in one action, through the main window (headless).
echo
QT_QPA_PLATFORM=offscreen "$build/batchbench" "${FILES:-10000}" "$work/many" 2>/dev/null
