#!/usr/bin/env bash
# On a display without the fonts SDL's message boxes need (an Xvfb with only
# its built-in fonts), no box can be shown: every text goes to the standard
# error stream instead, each question takes the answer that keeps the program
# running in a window, and a window that cannot be made (a size no display
# has) ends the program with status 1, in the release and the sanitizer build
# alike.
source "$(dirname "$0")/lib.sh"
EMBM=$1
TITLE='^Environment mapped bump mapping \(EMBM\)$'

e2e_start_xvfb 1024x768x24 -fp built-ins

# Runs the program once with the given init.txt lines ("-" for no file);
# "window" cases must open their window and end on Escape with status 0,
# "fails" cases must end by themselves with status 1. Every expected line
# must be on standard error.
run_case() {
    local what=$1 outcome=$2 lines=$3
    shift 3
    e2e_log "case: $what"
    if [ "$lines" = - ]; then
        e2e_make_workdir
        rm "$E2E_WORKDIR/data/init.txt"
    else
        local -a settings
        IFS='|' read -r -a settings <<<"$lines"
        e2e_make_workdir "${settings[@]}"
    fi
    e2e_start_program "$EMBM"
    if [ "$outcome" = window ]; then
        local window
        window=$(e2e_wait_window "$TITLE")
        read -r width height x y < <(e2e_geometry "$window")
        [ "$width $height" = "800 600" ] || e2e_fail "$what: window ${width}x${height}"
        e2e_focus "$window"
        e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "$what: Escape did not end it"
        e2e_expect_exit 0
    else
        e2e_expect_exit 1
    fi
    local expected
    for expected in "$@"; do
        grep -qxF -- "$expected" "$E2E_WORKDIR/program.err" || e2e_fail "$what: no line '$expected' on stderr"
    done
    grep -q "runtime error" "$E2E_WORKDIR/program.err" && e2e_fail "$what: the sanitizer found an error"
    rm -rf "$E2E_WORKDIR"
    E2E_WORKDIR=""
}

run_case "no settings file: the full-screen question is answered No" window - \
    "Start FullScreen?: Would You Like To Run In Fullscreen Mode?"
run_case "a mode the display lacks: going on in a window" window \
    "width = 800|height = 600|colorbit = 16|fullscreen = yes" \
    "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported." \
    "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?"

WINDOW_FAILED="ERROR: Chyba pri tvorbe okna."
run_case "the largest int as the width" fails "width = 2147483647|fullscreen = no" "$WINDOW_FAILED"
run_case "the largest int as the height" fails "height = 2147483647|fullscreen = no" "$WINDOW_FAILED"
run_case "the smallest int as the width" fails "width = -99999999999|fullscreen = no" "$WINDOW_FAILED"
run_case "wider than any display" fails "width = 40000|height = 600|fullscreen = no" "$WINDOW_FAILED"
run_case "full screen refused, then too wide for a window" fails "width = 2147483647|fullscreen = yes" \
    "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?" "$WINDOW_FAILED"
e2e_log "every box went to standard error and every question kept the program in a window"
