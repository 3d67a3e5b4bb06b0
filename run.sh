#!/usr/bin/env bash
# Installs what is missing, builds the program and its data set, and starts it.
#   ./run.sh [DIR]   runs build/tervan in DIR (default demo/). A DIR without udat.mem first
#                    gets a copy of the delivered data set (build/data/*); a DIR that already
#                    holds one keeps its files, so knowledge bases and settings carry over.
# Further arguments go to the program ("/C" colour, "/M" monochrome).
set -euo pipefail
# DIR is taken relative to the directory run.sh was called from.
dir="$(realpath -m -- "${1:-$(dirname "$0")/demo}")"
shift || true
cd "$(dirname "$0")"
. ./scripts/deps.sh
need_packages cmake g++ make libncurses-dev libgtest-dev libcrypt-dev

cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target tervan tervan_data

mkdir -p "$dir"
if [ ! -f "$dir/udat.mem" ]; then
    cp build/data/* "$dir/"
fi
program="$(pwd)/build/tervan"
cd "$dir"
exec "$program" "$@"
