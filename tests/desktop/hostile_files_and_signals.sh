#!/usr/bin/env bash
# Files that are not regular files and signals in every state:
#   hostile_files_and_signals.sh PROGRAM CASE
# settings_device  data/init.txt is a link to /dev/zero: read as a missing
#                  file (the full-screen question comes), not for ever; then
#                  SIGTERM while that box is up ends the program and its box.
# picture_fifo     data/base.jpg is a FIFO no one writes: the file is named
#                  missing, the window does not freeze; SIGINT while the box
#                  is up ends the program and its box.
# term_in_box      SIGTERM while an ordinary box is up (a missing picture).
# killed_in_box    SIGKILL while a box is up: the box's process goes too.
# running          SIGTERM and SIGINT on the running window end it (status 0).
source "$(dirname "$0")/lib.sh"
EMBM=$1
CASE=$2
TITLE='^Environment mapped bump mapping \(EMBM\)$'
MISSING="^Nen$(printf '\xc3\xa1')jden$(printf '\xc3\xbd') s$(printf '\xc3\xba')bor\$"
QUESTION='^Start FullScreen\?$'
END_BOUND=15   # seconds a signalled program has to end (its own bound is 5)

# The program's children (SDL's box process, where it forks one).
children_of_program() { pgrep -P "$E2E_PROGRAM_PID" | tr '\n' ' '; }

# Waits until none of the given processes exists any more.
expect_gone() {
    local what=$1 start=$SECONDS pid alive
    shift
    while :; do
        alive=""
        for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive="$alive $pid"; done
        [ -z "$alive" ] && return 0
        [ $((SECONDS - start)) -lt "$END_BOUND" ] || e2e_fail "$what: process(es)$alive still there after ${END_BOUND}s"
        sleep 0.1
    done
}

# Sends the signal while the box named by the pattern is up and expects the
# program, its children and the box to be gone, with the signal's status.
signal_in_box() {
    local signal=$1 number=$2 pattern=$3 children
    e2e_wait_window "$pattern" >/dev/null
    children=$(children_of_program)
    e2e_log "box up; the program's children: ${children:-none}"
    kill "-$signal" "$E2E_PROGRAM_PID"
    e2e_expect_exit $((128 + number)) "$END_BOUND"
    # shellcheck disable=SC2086
    expect_gone "after SIG$signal in a box" $children
    e2e_wait_window_gone "$pattern" "$END_BOUND"
}

e2e_start_xvfb 1024x768x24
case "$CASE" in
    settings_device)
        e2e_make_workdir
        ln -sf /dev/zero "$E2E_WORKDIR/data/init.txt"
        e2e_start_program "$EMBM"
        # The old reader never came back from /dev/zero: no box, no window.
        signal_in_box TERM 15 "$QUESTION"
        e2e_log "init.txt -> /dev/zero: asked as without the file; SIGTERM in the box ended it all"
        ;;
    picture_fifo)
        e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
        rm "$E2E_WORKDIR/data/base.jpg"
        mkfifo "$E2E_WORKDIR/data/base.jpg"
        e2e_start_program "$EMBM"
        signal_in_box INT 2 "$MISSING"
        e2e_log "base.jpg a FIFO: named missing; SIGINT in the box ended it all"
        ;;
    term_in_box)
        e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
        rm "$E2E_WORKDIR/data/base.jpg"
        e2e_start_program "$EMBM"
        signal_in_box TERM 15 "$MISSING"
        e2e_log "SIGTERM in the missing-file box ended it all"
        ;;
    killed_in_box)
        e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
        rm "$E2E_WORKDIR/data/base.jpg"
        e2e_start_program "$EMBM"
        e2e_wait_window "$MISSING" >/dev/null
        children=$(children_of_program)
        e2e_log "box up; the program's children: ${children:-none}"
        kill -KILL "$E2E_PROGRAM_PID"
        e2e_expect_exit 137 "$END_BOUND"
        # shellcheck disable=SC2086
        expect_gone "after SIGKILL in a box" $children
        e2e_wait_window_gone "$MISSING" "$END_BOUND"
        e2e_log "SIGKILL in a box: the box went with the program"
        ;;
    running)
        for signal in TERM INT; do
            e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
            e2e_start_program "$EMBM"
            e2e_wait_window "$TITLE" >/dev/null
            kill "-$signal" "$E2E_PROGRAM_PID"
            e2e_expect_exit 0 "$END_BOUND"
            e2e_wait_window_gone "$TITLE" "$END_BOUND"
            rm -rf "$E2E_WORKDIR"
            e2e_log "SIG$signal on the running window: the ordinary end"
        done
        ;;
    *) e2e_fail "unknown case $CASE" ;;
esac
