#!/usr/bin/env bash
# Builds every libFuzzer target in tests/fuzz/ with clang and runs each for a while, starting
# from the seed corpus that make_seeds writes (valid tables, memory files and expressions).
#   tests/fuzz/run.sh [SECONDS]   (default 20 per target; CI runs it briefly, people longer)
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-20}
out=build-fuzz
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -I.)
mkdir -p "$out/obj"
# The runtime is compiled once into a library; the curses terminal is not needed.
ls platform/*.cpp | grep -v terminal_curses.cpp |
    xargs -P "$(nproc)" -I{} sh -c 'clang++ "$@" -c {} -o '"$out"'/obj/$(basename {} .cpp).o' _ "${flags[@]}"
rm -f "$out/libplatform.a" && ar rcs "$out/libplatform.a" "$out"/obj/*.o
clang++ "${flags[@]}" tests/fuzz/make_seeds.cpp "$out/libplatform.a" -o "$out/make_seeds"
rm -rf "$out/seeds" && "$out/make_seeds" "$out/seeds"
for target in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$target" .cpp)
    # A target above the runtime names the program's units it needs: "// Built with: a.cpp b.cpp".
    read -ra units <<<"$(sed -n 's|^// Built with: ||p' "$target")"
    clang++ "${flags[@]}" -fsanitize=fuzzer "$target" "${units[@]}" "$out/libplatform.a" -o "$out/$name"
    mkdir -p "$out/$name.corpus"
    echo "== $name: ${secs}s, seeds: $(ls "$out/seeds/$name" | wc -l)"
    # New inputs go to the first directory; the seeds are read only.
    (cd "$out" && "./$name" -max_total_time="$secs" -rss_limit_mb=2048 "$name.corpus" "seeds/$name" 2>&1 | tail -n 2)
done
