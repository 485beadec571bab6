#!/usr/bin/env bash
# One scripted session of the real program under Xvfb, as a person plays it,
# with a picture at every step, so that two sessions (two builds, two kinds
# of context) can be compared picture by picture (compare_pictures):
#   - the 3ds mouse mode (C), the camera reset (R), two wheel notches out and
#     a drag with the left button, as phases.sh does;
#   - F12 in every phase (space steps on; the program starts in phase 8):
#     phase01.bmp ... phase11.bmp;
#   - F11 (the sphere map): spheremap.bmp;
#   - M (a bumpier surface, the bump texture rebuilt): bumpier.bmp;
#   - F1 to full screen (the display's one mode is the configured size, so it
#     is granted) and F1 back, each with F12: fullscreen.bmp, windowed.bmp;
#   - Escape, exit status 0.
# With SESSION=short only C and R are pressed and phase08.bmp taken.
# The program's standard error is kept as program.err.
#   session_pictures.sh OUTPUT_DIR PROGRAM [ARGUMENTS...]
source "$(dirname "$0")/lib.sh"
OUTPUT=$1
shift
HOLD=${E2E_HOLD:-0.6}
TITLE='^Environment mapped bump mapping \(EMBM\)$'
mkdir -p "$OUTPUT"

shots=0
# F12 (or F11) until the next picture exists; copied to OUTPUT/$2.
picture() {
    local key=$1 name
    name=$(printf 'screen%03d.bmp' "$shots")
    shot() { [ -s "$E2E_WORKDIR/$name" ]; }
    e2e_hold_key_until "$key" "$E2E_TIMEOUT" shot || e2e_fail "$key wrote no $name"
    e2e_wait_picture "$E2E_WORKDIR/$name"
    cp "$E2E_WORKDIR/$name" "$OUTPUT/$2"
    shots=$((shots + 1))
}

keep_stderr() { cp "$E2E_WORKDIR/program.err" "$OUTPUT/program.err" 2>/dev/null; }

window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
toggle() {
    e2e_press_until F1 "$1" "$E2E_TIMEOUT" window_gone "$1" || { keep_stderr; e2e_fail "F1 did not close the window"; }
    local next
    next=$(e2e_wait_window "$TITLE|^Chyba")
    [ "$(xdotool getwindowname "$next")" = "Environment mapped bump mapping (EMBM)" ] ||
        e2e_fail "the mode change was refused: $(xdotool getwindowname "$next")"
    e2e_focus "$next"
    echo "$next"
}

e2e_start_xvfb 800x600x24
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no" "language = 0" \
    "renderableTexture = 256" "filterForCubeMap = 3"
e2e_start_program "$@"
window=$(e2e_wait_window "$TITLE")
e2e_focus "$window"

# The first two pictures show that frames run and how long one takes here.
first() { [ -s "$E2E_WORKDIR/screen000.bmp" ]; }
e2e_hold_key_until F12 "$E2E_TIMEOUT" first || { keep_stderr; e2e_fail "no frame was rendered"; }
e2e_wait_picture "$E2E_WORKDIR/screen000.bmp"
rm -f "$E2E_WORKDIR/screen000.bmp"
started=$(date +%s.%N)
e2e_hold_key_until F12 "$E2E_TIMEOUT" first || e2e_fail "no second frame was rendered"
frame=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
e2e_wait_picture "$E2E_WORKDIR/screen000.bmp"
rm -f "$E2E_WORKDIR/screen000.bmp"
HOLD=$(awk -v h="$HOLD" -v f="$frame" 'BEGIN { printf "%.2f", (4 * f > h) ? 4 * f : h }')
e2e_log "a frame takes up to ${frame}s here; keys are held ${HOLD}s"

# The short session stays at the reset view: no pointer events to lose.
e2e_place_camera "$window" "${SESSION:-}"

if [ "${SESSION:-}" = short ]; then
    picture F12 phase08.bmp
else
    for k in $(seq 0 10); do
        picture F12 "$(printf 'phase%02d.bmp' $(((7 + k) % 11 + 1)))"
        e2e_press space
    done
    picture F11 spheremap.bmp
    e2e_press m
    picture F12 bumpier.bmp
    window=$(toggle "$window")
    picture F12 fullscreen.bmp
    window=$(toggle "$window")
    picture F12 windowed.bmp
fi

keep_stderr
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
keep_stderr
