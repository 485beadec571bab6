#!/usr/bin/env bash
# The window has a sizing border: it is resizable (no fixed maximum size in
# its size hints), and after `xdotool windowsize` the picture follows: F12
# writes a picture of the new client size with the object centred and round,
# phase 1 shows the sphere map over the full new height and G its quad in the
# lower-left corner. The second size is smaller than the configured sphere-map
# side (256), which must still come out whole.
#
# Usage: resize.sh EMBM CHECKER
source "$(dirname "$0")/lib.sh"
EMBM=$1
CHECKER=$2

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no" "language = 0" \
    "renderableTexture = 256" "filterForCubeMap = 3"
e2e_start_program "$EMBM"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
printf '%s\n' "$hints" | grep -q "maximum size" && e2e_fail "the window has a fixed size: $hints"


# The first frame, then how long a frame takes here: taps of one key closer
# together than a frame count once, so they are spaced by several frames.
e2e_hold_key_until F12 "$E2E_TIMEOUT" test -s "$(e2e_picture 0)" || e2e_fail "no frame was rendered"
e2e_wait_picture "$(e2e_picture 0)"
E2E_SHOT_COUNT=1
started=$(date +%s.%N)
e2e_shot
GAP=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { g = 3 * (b - a); printf "%.2f", (g > 0.1) ? g : 0.1 }')
e2e_log "keys are tapped ${GAP}s apart"
tap() {
    xdotool key "$1"
    sleep "$GAP"
}

# The camera reset in the 3ds mouse mode, where the cursor turns nothing.
tap c
tap r

phase=8  # the start phase
go_to_phase() {
    while [ "$phase" -ne "$1" ]; do
        tap space
        phase=$((phase % 11 + 1))
    done
}

for size in 640x360 300x200; do
    w=${size%x*}
    h=${size#*x}
    xdotool windowsize "$window" "$w" "$h"
    start=$SECONDS
    until [ "$(e2e_geometry "$window" | cut -d' ' -f1-2)" = "$w $h" ]; do
        [ $((SECONDS - start)) -lt 10 ] || e2e_fail "the window did not take the size $size"
        sleep 0.1
    done
    sleep "$GAP"
    go_to_phase 1
    e2e_shot
    map=$SHOT
    go_to_phase 3
    e2e_shot
    sphere=$SHOT
    tap g
    e2e_shot
    overlay=$SHOT
    tap g
    go_to_phase 6
    e2e_shot
    square=$SHOT
    "$CHECKER" "$w" "$h" "$map" "$sphere" "$overlay" "$square" || e2e_fail "the pictures at $size are wrong"
    e2e_log "pictures at $size checked"
done

e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
