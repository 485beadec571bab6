#!/usr/bin/env bash
# Quick taps reach the program however slow its frames are: ten `xdotool key`
# taps of F12 (a press of about 12 ms) give ten pictures, and two taps of
# space sent at once are two phase steps. The keypad follows
# NumLock as on Windows: with NumLock off keypad 8 is the up arrow and moves
# the camera forward, with NumLock on it is VK_NUMPAD8, which moves nothing.
source "$(dirname "$0")/lib.sh"
EMBM=$1
TAP_TIMEOUT=${TAP_TIMEOUT:-30}   # seconds for the picture of one tap (a lost tap makes none)

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no"
e2e_start_program "$EMBM"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"

picture() { printf '%s/screen%03d.bmp' "$E2E_WORKDIR" "$1"; }
exists() { [ -s "$(picture "$1")" ]; }
# Taps spaced apart (the program's frames see them apart or together alike).
settle() { sleep 0.3; }

# The first frame: F12 held until its picture exists (keys pressed while the
# scene still loads may reach no window).
e2e_hold_key_until F12 "$E2E_TIMEOUT" exists 0 || e2e_fail "no frame was rendered"
e2e_wait_picture "$(picture 0)"

# A view that does not depend on the cursor: 3ds mouse mode, reset camera.
xdotool key c
xdotool key r

# Ten taps, each waited for: a lost tap never makes its picture.
for n in $(seq 1 10); do
    xdotool key F12
    start=$SECONDS
    until exists "$n"; do
        [ $((SECONDS - start)) -lt "$TAP_TIMEOUT" ] || e2e_fail "tap $n of F12 made no picture"
        sleep 0.02
    done
    e2e_wait_picture "$(picture "$n")"
done
[ -e "$(picture 11)" ] && e2e_fail "more pictures than taps"
e2e_log "ten taps, ten pictures"

same() { compare -metric AE "$1" "$2" null: 2>/dev/null; }
tap_picture() {
    xdotool key F12
    local start=$SECONDS
    until exists "$1"; do
        [ $((SECONDS - start)) -lt "$TAP_TIMEOUT" ] || e2e_fail "F12 made no picture $1"
        sleep 0.02
    done
    e2e_wait_picture "$(picture "$1")"
}

# NumLock off (the start state of the display): keypad 8 moves forward.
xdotool key KP_Up
settle
tap_picture 11
same "$(picture 10)" "$(picture 11)" && e2e_fail "keypad 8 without NumLock did not move the camera"

# NumLock on: the reset view again, and keypad 8 leaves it as it is.
xdotool key Num_Lock
xdotool key r
settle
tap_picture 12
same "$(picture 10)" "$(picture 12)" || e2e_fail "R did not bring back the reset view"
xdotool key KP_Up
settle
tap_picture 13
same "$(picture 12)" "$(picture 13)" || e2e_fail "keypad 8 with NumLock moved the camera"
e2e_log "the keypad follows NumLock"

# Two taps of space in one go (no delay: both between the same two frames,
# with one time stamp) are two phase steps, the same as two taps a frame or
# more apart.
xdotool key space
settle
tap_picture 14
xdotool key space
settle
tap_picture 15
xdotool key BackSpace
settle
xdotool key BackSpace
settle
tap_picture 16
same "$(picture 13)" "$(picture 16)" || e2e_fail "two Backspaces did not undo two steps of space"
xdotool key --delay 0 space space
settle
tap_picture 17
same "$(picture 14)" "$(picture 17)" && e2e_fail "two quick taps of space stepped the phase once"
same "$(picture 15)" "$(picture 17)" || e2e_fail "two quick taps of space are not two phase steps"
e2e_log "two quick taps, two phase steps"

e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
