#!/usr/bin/env bash
# Takes F12 pictures of phases 1, 3, 4, 8 and 11 from one camera: the 3ds
# mouse mode (C) frees the cursor, R resets the camera, the wheel and a drag
# move it. The program starts in phase 8; space steps to the next phase.
# Ends the program with Escape.
#   phase_pictures.sh OUTPUT_DIR PROGRAM [ARGUMENTS...]
# writes OUTPUT_DIR/phase01.bmp ... phase11.bmp, walk04.bmp (the walking
# camera after a reset, in phase 4) and the program's standard
# error as OUTPUT_DIR/program.err. Linux and Windows builds
# given the same presses must give the same pictures (same_pictures.sh).
source "$(dirname "$0")/../desktop/lib.sh"
OUTPUT=$1
shift
HOLD=${E2E_HOLD:-0.6}

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no" "language = 0" \
    "renderableTexture = 256" "filterForCubeMap = 3"
e2e_start_program "$@"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"

# Frames run, and every later press is held for several of them.
e2e_measure_hold

# Then, as tests/desktop/phases.sh does, two wheel notches take the camera
# two units farther out and a drag with the left button turns it left and
# up, so that the cube shows three faces and differs from the square.
e2e_place_camera "$window"

# Phase, then the spaces that lead to the next phase taken.
shots=(8 3 11 1 1 2 3 1 4 0)
mkdir -p "$OUTPUT"
k=0
for ((i = 0; i < ${#shots[@]}; i += 2)); do
    phase=${shots[i]}
    name=$(printf 'screen%03d.bmp' "$k")
    shot() { [ -s "$E2E_WORKDIR/$name" ]; }
    e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no $name"
    e2e_wait_picture "$E2E_WORKDIR/$name"
    cp "$E2E_WORKDIR/$name" "$(printf '%s/phase%02d.bmp' "$OUTPUT" "$phase")"
    for ((n = 0; n < ${shots[i + 1]}; ++n)); do e2e_press space; done
    k=$((k + 1))
done

# Then in phase 4 the walking camera after a reset (R, then V twice), which
# stands on the skybox's back wall: the side walls reach the picture's left
# and right edges.
for key in r v v; do e2e_press "$key"; done
name=$(printf 'screen%03d.bmp' "$k")
shot() { [ -s "$E2E_WORKDIR/$name" ]; }
e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no $name"
e2e_wait_picture "$E2E_WORKDIR/$name"
cp "$E2E_WORKDIR/$name" "$OUTPUT/walk04.bmp"

e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
cp "$E2E_WORKDIR/program.err" "$OUTPUT/program.err"
