#!/usr/bin/env bash
# Checks that every tracked C++ source of the project follows the committed .clang-format:
# runs `clang-format --dry-run --Werror` over each .h and .cpp that git tracks under app,
# frame, knowledge, platform, printing, tests, bench and data, names each file that differs,
# and exits 1 when there is any. It changes no file; `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- 'app/*.h' 'app/*.cpp' 'frame/*.h' 'frame/*.cpp' \
    'knowledge/*.h' 'knowledge/*.cpp' 'platform/*.h' 'platform/*.cpp' 'printing/*.h' \
    'printing/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'data/*.h' 'data/*.cpp')
if [ ${#sources[@]} -eq 0 ]; then
    echo "check_format: no tracked sources found" >&2
    exit 1
fi

# One run over all files; each place that differs is reported as "FILE:LINE:COL: error: ...".
set +e
report=$(clang-format --style=file --dry-run --Werror "${sources[@]}" 2>&1)
status=$?
set -e
if [ $status -eq 0 ]; then
    echo "check_format: all ${#sources[@]} sources formatted"
    exit 0
fi
mapfile -t failed < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' |
    sort -u)
if [ ${#failed[@]} -eq 0 ]; then
    echo "check_format: clang-format failed:" >&2
    printf '%s\n' "$report" >&2
    exit 1
fi
places=$(printf '%s\n' "$report" | grep -c '^[^:]*:[0-9]*:[0-9]*: error: ')
echo "Not formatted as .clang-format says: $places places in ${#failed[@]} of ${#sources[@]} files:"
printf '  %s\n' "${failed[@]}"
exit 1
