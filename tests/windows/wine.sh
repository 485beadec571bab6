#!/usr/bin/env bash
# Runs a Windows program under Wine and returns its exit status:
#   wine.sh PROGRAM.exe [arguments...]
# The prefix is private (EMBM_WINE_PREFIX, default build-windows/wine-prefix),
# made on first use by a quiet wineboot bounded in time, without the Mono and
# Gecko installers (WINEDLLOVERRIDES). A lock file keeps one run at a time in
# the prefix; when the program has ended (or this script is stopped), the
# prefix's own wineserver ends every process that the run started there.
# DISPLAY is passed on as it is: a program that opens windows needs an X
# server (tests/desktop/lib.sh starts a private Xvfb). A Unix shell runs beside
# the program for the system() calls of the Windows unit tests
# (unix_shell.cpp).
set -u
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${EMBM_WINE_PREFIX:-$source_dir/build-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;${WINEDLLOVERRIDES:-}"
WINE_BOOT_TIMEOUT=${WINE_BOOT_TIMEOUT:-180}

[ $# -ge 1 ] || { echo "usage: wine.sh PROGRAM.exe [arguments...]" >&2; exit 2; }
for tool in wine wineboot wineserver flock timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "wine.sh: $tool is not installed (scripts/setup installs it)" >&2; exit 2; }
done

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9

end_prefix() { wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; }
trap 'end_prefix; exit 143' TERM INT

# A prefix is complete once wineboot has finished in it; an interrupted one is
# made again from nothing.
if [ ! -e "$WINEPREFIX/.embm-ready" ]; then
    rm -rf "$WINEPREFIX"
    if ! DISPLAY= timeout "$WINE_BOOT_TIMEOUT" wineboot --init >"$WINEPREFIX.boot.log" 2>&1 ||
        ! timeout "$WINE_BOOT_TIMEOUT" wineserver -w; then
        echo "wine.sh: wineboot did not make $WINEPREFIX within ${WINE_BOOT_TIMEOUT}s:" >&2
        tail -n 20 "$WINEPREFIX.boot.log" >&2
        end_prefix
        exit 2
    fi
    touch "$WINEPREFIX/.embm-ready"
fi

# The shell that runs the test programs' system() commands (unix_shell.cpp):
# each NAME.sh that appears in the folder runs once, in order of arrival, and
# its exit status goes to NAME.status.
shell_dir=$(mktemp -d /tmp/embm-wine-shell.XXXXXX)
(
    while :; do
        for request in "$shell_dir"/*.sh; do
            [ -e "$request" ] || continue
            sh "$request" </dev/null
            echo $? >"${request%.sh}.written"
            mv "${request%.sh}.written" "${request%.sh}.status"
            rm -f "$request"
        done
        sleep 0.01
    done
) &
shell_pid=$!
export EMBM_WINE_SHELL_DIR=$shell_dir

finish() {
    kill "$shell_pid" 2>/dev/null
    wait "$shell_pid" 2>/dev/null
    rm -rf "$shell_dir"
    end_prefix
}
trap 'finish; exit 143' TERM INT

wine "$@" &
program=$!
wait $program
status=$?
finish
exit $status
