#!/usr/bin/env bash
# With full screen in the settings and a mode the display does not have
# (Xvfb offers only its own 1280x1024), the program tells so, asks whether to
# go on in a window, and Yes (Return) continues in an 800 x 600 window.
source "$(dirname "$0")/lib.sh"
EMBM=$1

e2e_start_xvfb
e2e_make_workdir "width = 800" "height = 600" "colorbit = 16" "fullscreen = yes"
e2e_start_program "$EMBM"

first=$(e2e_wait_window '^Chyba pri inicializacii grafickeho rezimu$')
[ "$(xdotool getwindowname "$first")" = "Chyba pri inicializacii grafickeho rezimu" ] || e2e_fail "first caption"
e2e_focus "$first"
e2e_tap_key Return
e2e_wait_window_gone '^Chyba pri inicializacii grafickeho rezimu$'

question=$(e2e_wait_window '^Chyba$')
e2e_focus "$question"
e2e_tap_key Return

window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
read -r width height x y < <(e2e_geometry "$window")
[ "$width $height $x $y" = "800 600 0 0" ] || e2e_fail "window ${width}x${height} at $x,$y"
sleep 1
e2e_program_running || e2e_fail "the program ended after Yes"

e2e_focus "$window"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
