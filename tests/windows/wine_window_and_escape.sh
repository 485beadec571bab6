#!/usr/bin/env bash
# The Windows build under Wine opens its window with the title and an
# 800 x 600 client area, the window at the top-left corner (Wine keeps the
# frame's room above and left of the client area), the q3 pointer pinned at
# the client area's centre, and Escape ends it with exit status 0.
#   wine_window_and_escape.sh WINE_SH EMBM_EXE
source "$(dirname "$0")/../desktop/lib.sh"

e2e_start_xvfb
e2e_make_workdir "width = 800" "height = 600" "fullscreen = no"
e2e_start_program "$@"

window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
[ "$(xdotool getwindowname "$window")" = "Environment mapped bump mapping (EMBM)" ] || e2e_fail "title"
read -r width height x y < <(e2e_geometry "$window")
[ "$width $height" = "800 600" ] || e2e_fail "client area ${width}x${height}, expected 800x600"
# The client area starts where a frame and a caption, but no more, would end.
[ "$x" -ge 0 ] && [ "$x" -le 16 ] && [ "$y" -ge 0 ] && [ "$y" -le 48 ] ||
    e2e_fail "client area at $x,$y: the window is not at the top-left corner"

# The q3 mouse pins the pointer at the client area's centre on the screen
# (wherever the frame put the client area), from the first frames on.
start=$SECONDS
until eval "$(xdotool getmouselocation --shell)" && [ "$X $Y" = "$((x + 400)) $((y + 300))" ]; do
    [ $((SECONDS - start)) -lt 30 ] ||
        e2e_fail "the pointer is at ($X, $Y), not at the client area's centre ($((x + 400)), $((y + 300)))"
    sleep 0.2
done

e2e_focus "$window"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
