#!/usr/bin/env bash
# The real program's command line, with no display at all (a program that
# went on to open its window would fail with status 1):
#   command_line.sh VERSION PROGRAM [ARGUMENTS...]
# (the Windows build: command_line.sh VERSION tests/windows/wine.sh embm.exe).
# --help and --version print on standard output and end with 0, --info ends
# with 1 for want of a display; anything else prints the usage on standard error and ends with 2.
set -u
version=$1
shift
program=("$@")
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }

# check ARGUMENTS... -- STATUS STDOUT_FIRST_LINE STDERR_FIRST_LINE (* for any)
check() {
    local arguments=()
    while [ "$1" != -- ]; do arguments+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "${program[@]}" "${arguments[@]}" >"$out" 2>"$err"
    local status=$?
    # A Windows program writes its lines with CR LF.
    sed -i 's/\r$//' "$out" "$err"
    [ "$status" = "$1" ] || fail "embm ${arguments[*]}: status $status, expected $1"
    [ "$(head -n 1 "$out")" = "$2" ] || fail "embm ${arguments[*]}: standard output begins '$(head -n 1 "$out")'"
    [ "$3" = "*" ] || [ "$(head -n 1 "$err")" = "$3" ] || fail "embm ${arguments[*]}: standard error begins '$(head -n 1 "$err")'"
}
usage='Usage: embm [--help | --version | --info]'
check --help -- 0 "$usage" ""
grep -q -- '--version' "$out" || fail "--help does not name --version"
grep -q -- '--info' "$out" || fail "--help does not name --info"
grep -q -- '--surroundings FILE' "$out" || fail "--help does not name --surroundings"
# No display here: no context for the report, and the reason on standard error.
check --info -- 1 "" "*"
grep -q "no OpenGL context could be made" "$err" || fail "embm --info without a display: '$(cat "$err")'"
check --version -- 0 "embm $version" ""
check -h -- 2 "" "$usage"
check --fullscreen -- 2 "" "$usage"
check data -- 2 "" "$usage"
check --help extra -- 2 "" "$usage"
check --surroundings -- 2 "" "$usage"
# No option: the program goes on to open its window, which fails here.
check -- 1 "" "*"
grep -qF "$usage" "$err" && fail "without options the usage is printed"
[ $failed -eq 0 ] && echo "command line: --help, --version and the usage"
exit $failed
