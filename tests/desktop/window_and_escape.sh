#!/usr/bin/env bash
# The program opens its window with the title and an 800 x 600 client area at
# the top-left corner, and Escape ends it with exit status 0.
source "$(dirname "$0")/lib.sh"
EMBM=$1

e2e_start_xvfb
e2e_make_workdir "width = 800" "height = 600" "fullscreen = no"
e2e_start_program "$EMBM"

window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
[ "$(xdotool getwindowname "$window")" = "Environment mapped bump mapping (EMBM)" ] || e2e_fail "title"
read -r width height x y < <(e2e_geometry "$window")
[ "$width $height" = "800 600" ] || e2e_fail "client area ${width}x${height}, expected 800x600"
[ "$x $y" = "0 0" ] || e2e_fail "window at $x,$y, expected the top-left corner"

e2e_focus "$window"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
