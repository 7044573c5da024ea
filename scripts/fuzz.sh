#!/usr/bin/env bash
# Builds the codec's libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs it for a bounded time (seconds, default 60) from the committed seeds.
# Its file streams have a buffer of 97 bytes, so that every window and look-ahead meets refills.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    -DOSTREL_SANITIZE=address,undefined -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF -DOSTREL_BENCH=OFF \
    -DOSTREL_STREAM_BUFFER_SIZE=97 >/dev/null
cmake --build build-fuzz --target fuzz_codec
# New inputs go to a scratch corpus, so the committed seeds stay as they are.
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus
./build-fuzz/fuzz_codec -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 build-fuzz/corpus fuzz/corpus
