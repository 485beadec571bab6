#!/usr/bin/env bash
# F1 rebuilds window, context and scene in the other mode and the program
# keeps running: on a display that has the configured mode (Xvfb's only mode
# is its screen size) the change is granted without a question, there and
# back; on one that lacks it the program asks, and Yes gives a window again.
source "$(dirname "$0")/lib.sh"
EMBM=$1
TITLE='^Environment mapped bump mapping \(EMBM\)$'

window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# The next window after a toggle that the display grants: the program's own,
# not a message box about the mode.
granted_window() {
    local next
    next=$(e2e_wait_window "$TITLE|^Chyba")
    [ "$(xdotool getwindowname "$next")" = "Environment mapped bump mapping (EMBM)" ] ||
        e2e_fail "the mode change was refused: $(xdotool getwindowname "$next")"
    echo "$next"
}

# Once frames run in the given window (each press is a command of its own, so
# a press made while the scene still loads would toggle once more later),
# holds F1 there until that window is gone.
HOLD=0.3
toggle() {
    e2e_focus "$1"
    e2e_measure_hold
    e2e_focus "$1"
    e2e_hold_key_until F1 "$E2E_TIMEOUT" window_gone "$1" || e2e_fail "F1 did not close the window"
}

case ${2:-granted} in
granted)
    # The display's only mode is the configured one, so full screen is granted.
    e2e_start_xvfb 1024x768x24
    e2e_make_workdir "width = 1024" "height = 768" "colorbit = 24" "fullscreen = no"
    e2e_start_program "$EMBM"

    window=$(e2e_wait_window "$TITLE")
    toggle "$window"
    window=$(granted_window)
    read -r width height x y < <(e2e_geometry "$window")
    [ "$width $height $x $y" = "1024 768 0 0" ] || e2e_fail "full-screen window ${width}x${height} at $x,$y"

    toggle "$window"
    window=$(granted_window)
    ;;
refused)
    e2e_start_xvfb
    e2e_make_workdir "width = 800" "height = 600" "colorbit = 16" "fullscreen = no"
    e2e_start_program "$EMBM"

    window=$(e2e_wait_window "$TITLE")
    toggle "$window"
    for caption in '^Chyba pri inicializacii grafickeho rezimu$' '^Chyba$'; do
        box=$(e2e_wait_window "$caption")
        e2e_focus "$box"
        e2e_tap_key Return
        e2e_wait_window_gone "$caption"
    done
    window=$(e2e_wait_window "$TITLE")
    read -r width height x y < <(e2e_geometry "$window")
    [ "$width $height $x $y" = "800 600 0 0" ] || e2e_fail "window ${width}x${height} at $x,$y after Yes"
    ;;
*)
    e2e_fail "unknown case ${2}"
    ;;
esac

sleep 1
e2e_program_running || e2e_fail "the program ended after the toggle"
e2e_focus "$window"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
