#!/usr/bin/env bash
# Closing the window (the window manager's close request) ends the program
# with exit status 0.
source "$(dirname "$0")/lib.sh"
EMBM=$1
CLOSE_WINDOW=$2

e2e_start_xvfb
e2e_make_workdir "fullscreen = no"
e2e_start_program "$EMBM"

window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
# Some frames first, so that the close arrives in the running loop.
sleep 1
"$CLOSE_WINDOW" "$window" || e2e_fail "could not send the close request"
e2e_expect_exit 0
