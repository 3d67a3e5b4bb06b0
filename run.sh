#!/usr/bin/env bash
# Installs what is missing, builds the program and its data set, and starts it.
#   ./run.sh [DIR]   runs build/tervan in DIR (default demo/). A DIR with neither udat.mem nor
#                    upass.mem first gets a copy of the delivered data set (build/data/*),
#                    which replaces no file it holds; a DIR that holds either keeps its files,
#                    so knowledge bases and settings carry over, and a memory file missing or
#                    spoilt there is the program's to report (a delivered upass.mem put in
#                    place of a lost one would open the password gates).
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
if [ ! -e "$dir/udat.mem" ] && [ ! -L "$dir/udat.mem" ] &&
    [ ! -e "$dir/upass.mem" ] && [ ! -L "$dir/upass.mem" ]; then
    for f in build/data/*; do
        [ -e "$dir/${f##*/}" ] || [ -L "$dir/${f##*/}" ] || cp "$f" "$dir/"
    done
fi
program="$(pwd)/build/tervan"
cd "$dir"
exec "$program" "$@"
