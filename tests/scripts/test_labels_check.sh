#!/usr/bin/env bash
# cmake/check_test_labels.cmake on a small build tree of its own: a test
# without a label and one with a label nobody runs make it fail and are named,
# a labelled test is not; once all are labelled it passes.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d /tmp/embm-test-labels-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }

# tree LABEL_OF_BARE LABEL_OF_ODD: three tests, two of them labelled as told
# (an empty label leaves the test without one).
tree() {
    rm -rf "$work/src" "$work/build"
    mkdir -p "$work/src"
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(labels NONE)'
        echo 'enable_testing()'
        echo 'add_test(NAME labelled COMMAND ${CMAKE_COMMAND} -E true)'
        echo 'set_tests_properties(labelled PROPERTIES LABELS "gl")'
        echo 'add_test(NAME bare COMMAND ${CMAKE_COMMAND} -E true)'
        [ -n "$1" ] && echo "set_tests_properties(bare PROPERTIES LABELS \"$1\")"
        echo 'add_test(NAME odd COMMAND ${CMAKE_COMMAND} -E true)'
        echo "set_tests_properties(odd PROPERTIES LABELS \"$2\")"
    } >"$work/src/CMakeLists.txt"
    cmake -S "$work/src" -B "$work/build" -G Ninja >/dev/null || { echo "the fixture does not configure" >&2; exit 1; }
}
check() { cmake -DBUILD="$work/build" -P "$root/cmake/check_test_labels.cmake" >"$work/out" 2>&1; }

tree "" slow
check && fail "a test without a label and one labelled slow pass"
grep -q "bare: no label" "$work/out" || fail "the unlabelled test is not named: $(cat "$work/out")"
grep -q "odd: unknown label slow" "$work/out" || fail "the unknown label is not named: $(cat "$work/out")"
grep -q "labelled:" "$work/out" && fail "the labelled test is named too: $(cat "$work/out")"

tree unit "e2e;fuzz"
check || fail "every test labelled, yet it fails: $(cat "$work/out")"

# A folder that is no build tree is an error, not an empty pass.
cmake -DBUILD="$work/src" -P "$root/cmake/check_test_labels.cmake" >"$work/out" 2>&1 &&
    fail "a folder without tests passes"
exit $failed
