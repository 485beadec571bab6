#!/usr/bin/env bash
# The real program under Xvfb: steps through all eleven phases with the space
# bar, takes an F12 picture in each, checks what every picture shows
# (check_phase_pictures) and ends with Escape, exit code 0. The pictures are
# converted to PNG; with a gallery folder they are kept there as phase01.png
# ... phase11.png at half size.
#
# Usage: phases.sh EMBM CHECKER [GALLERY_DIR]
source "$(dirname "$0")/lib.sh"
EMBM=$1
CHECKER=$2
GALLERY=${3:-}
HOLD=${E2E_HOLD:-0.6}   # seconds a key is held: longer than a frame

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no" "language = 0" \
    "renderableTexture = 256" "filterForCubeMap = 3"
e2e_start_program "$EMBM"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"
e2e_program_running || e2e_fail "the program ended after opening its window"

# Frames run, and every later press is held for several of them.
e2e_measure_hold

# A view that does not depend on where the cursor was, the cube showing
# three faces.
e2e_place_camera "$window"

# The program starts in phase 8, so picture k shows phase (7 + k) mod 11 + 1.
pictures=()
for k in $(seq 0 10); do
    name=$(printf 'screen%03d.bmp' "$k")
    shot() { [ -s "$E2E_WORKDIR/$name" ]; }
    e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no $name"
    e2e_wait_picture "$E2E_WORKDIR/$name"
    pictures[$(((7 + k) % 11 + 1))]="$E2E_WORKDIR/$name"
    e2e_press space
done
[ ! -e "$E2E_WORKDIR/screen011.bmp" ] || e2e_fail "more pictures than F12 presses"

e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0

# The sphere of radius 1 seen from 3 + 2 units: an outline of
# f / sqrt(d^2 - 1) pixels, with f = 300 / tan(22.5 degrees).
radius=$(awk 'BEGIN { d = 5; a = 22.5 * atan2(1, 1) / 45; printf "%.2f", 300 * cos(a) / sin(a) / sqrt(d * d - 1) }')
"$CHECKER" "$radius" "${pictures[@]}" || e2e_fail "the pictures do not show the eleven phases"

for phase in $(seq 1 11); do
    png=$(printf '%s/phase%02d.png' "$E2E_WORKDIR" "$phase")
    convert "${pictures[$phase]}" -resize 50% "$png" || e2e_fail "convert could not read ${pictures[$phase]}"
    identify -format '%w %h' "$png" | grep -qx '400 300' || e2e_fail "$png is not 400 x 300"
    if [ -n "$GALLERY" ]; then
        mkdir -p "$GALLERY"
        cp "$png" "$GALLERY/"
    fi
done
e2e_log "eleven phase pictures checked${GALLERY:+ and stored in $GALLERY}"
