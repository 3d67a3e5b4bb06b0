#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, runs them all, and checks that
# every source follows .clang-format.
#   ./test.sh            normal build in build/
#   ./test.sh --sanitize address and undefined-behaviour sanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/deps.sh
need_packages cmake g++ make libncurses-dev libgtest-dev libcrypt-dev tmux python3 python3-dbfread python3-dbf
need_packages clang-format  # for scripts/check_format.sh

dir=build; extra=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-asan; extra=(-DTERVAN_SANITIZE=ON); fi
cmake -S . -B "$dir" -DTERVAN_WERROR=ON "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && ctest --output-on-failure -j "$(nproc)")
./scripts/check_format.sh
