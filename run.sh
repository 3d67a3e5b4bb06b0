#!/usr/bin/env bash
# Installs what is missing, builds the program and its data set, and starts it.
#   ./run.sh [DIR] [/C | /M]   runs build/tervan in DIR (default demo/). A DIR with neither
#                    udat.mem nor upass.mem first gets a copy of the delivered data set
#                    (build/data/*), which replaces no file it holds; a DIR that holds either
#                    keeps its files, so knowledge bases and settings carry over, and a memory
#                    file missing or spoilt there is the program's to report (a delivered
#                    upass.mem put in place of a lost one would open the password gates).
#   ./run.sh --help  prints this usage.
# "/C" (colour) and "/M" (monochrome), in any case, are the program's switches, never a DIR:
# they go to the program, which then runs in demo/ when no DIR came before them. Another
# argument that begins with "-" is refused. A DIR that does not exist is created, and a line
# says so.
set -euo pipefail

usage() {
    cat <<'EOF'
Aufruf: ./run.sh [VERZEICHNIS] [/C | /M]
  Baut TERVAN (beim ersten Mal einige Minuten) und startet es in VERZEICHNIS (ohne Angabe:
  demo/). Ein Verzeichnis ohne udat.mem und upass.mem erhält zuerst eine Kopie der
  mitgelieferten Daten; ein fehlendes Verzeichnis wird angelegt.
  /C  Farbdarstellung erzwingen      /M  Schwarzweiß-Darstellung erzwingen
  --help  diese Hilfe
EOF
}

# Whether an argument is made of the program's switches only ("/C", "/m", "/C/M").
is_switch() {
    [[ "$1" =~ ^(/[CcMm])+$ ]]
}

here="$(dirname "$0")"
dir="$here/demo"
case "${1:-}" in
    --help | -h)
        usage
        exit 0
        ;;
    -*)
        echo "run.sh: unbekannte Angabe: $1" >&2
        usage >&2
        exit 2
        ;;
esac
if [ $# -gt 0 ] && ! is_switch "$1"; then
    dir="$1"
    shift
fi
# DIR is taken relative to the directory run.sh was called from.
dir="$(realpath -m -- "$dir")"
cd "$here"
. ./scripts/deps.sh
need_packages cmake g++ make libncurses-dev libgtest-dev libcrypt-dev

if [ ! -x build/tervan ]; then
    echo "run.sh: TERVAN wird zum ersten Mal gebaut; das dauert einige Minuten."
fi
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target tervan tervan_data

if [ ! -d "$dir" ]; then
    echo "run.sh: lege das Verzeichnis $dir an."
    mkdir -p -- "$dir"
fi
if [ ! -e "$dir/udat.mem" ] && [ ! -L "$dir/udat.mem" ] &&
    [ ! -e "$dir/upass.mem" ] && [ ! -L "$dir/upass.mem" ]; then
    for f in build/data/*; do
        [ -e "$dir/${f##*/}" ] || [ -L "$dir/${f##*/}" ] || cp "$f" "$dir/"
    done
fi
program="$(pwd)/build/tervan"
cd "$dir"
exec "$program" "$@"
