#!/usr/bin/env bash
# No file name is used twice under tests/ (CMakeLists.txt aside): a test is
# found by its name, and a name in two folders says neither which room it
# covers nor which file a failure points at.
#   unique_names.sh [TESTS_FOLDER]     (default: this tests/ folder)
set -u
tests="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
repeated=$(find "$tests" -type f ! -name CMakeLists.txt ! -path '*/node_modules/*' -printf '%f\n' | sort | uniq -d)
[ -z "$repeated" ] && exit 0
echo "File names used more than once under $tests:" >&2
for name in $repeated; do
    find "$tests" -type f -name "$name" ! -path '*/node_modules/*' | sed "s|^$tests/|  |" >&2
done
exit 1
