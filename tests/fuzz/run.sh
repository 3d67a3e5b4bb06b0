#!/usr/bin/env bash
# Builds every libFuzzer target in tests/fuzz/ with clang and runs each for a while.
#   tests/fuzz/run.sh [SECONDS]   (default 20 per target; CI runs it briefly, people longer)
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-20}
out=build-fuzz
mkdir -p "$out"
srcs=$(ls platform/*.cpp | grep -v terminal_curses.cpp)
for target in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$target" .cpp)
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
        "$target" $srcs -o "$out/$name"
    mkdir -p "$out/$name.corpus"
    echo "== $name: ${secs}s"
    (cd "$out" && "./$name" -max_total_time="$secs" -rss_limit_mb=2048 "$name.corpus" 2>&1 | tail -n 3)
done
