#!/usr/bin/env bash
# Builds the codec's libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it for a bounded time (seconds, default 60, shared by two builds) from the committed
# seeds. One build (build-fuzz/) gives its file streams a buffer of 97 bytes, so that every window
# and look-ahead meets refills; the other (build-fuzz-wide/) keeps the streams' own buffers, which
# hold a whole input, so that windows of full lines take the decoder's fast path.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
run() { # build directory, stream buffer size (empty: the streams' own)
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
        -DOSTREL_SANITIZE=address,undefined -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF -DOSTREL_BENCH=OFF \
        -DOSTREL_STREAM_BUFFER_SIZE="$2" >/dev/null
    cmake --build "$1" --target fuzz_codec
    # New inputs go to a scratch corpus, so the committed seeds stay as they are.
    rm -rf "$1/corpus" && mkdir -p "$1/corpus"
    "./$1/fuzz_codec" -max_total_time="$(((seconds + 1) / 2))" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$1/corpus" fuzz/corpus
}
run build-fuzz 97
run build-fuzz-wide ""
