#!/usr/bin/env bash
# A panorama as the surroundings, on the real program under Xvfb: started
# with --surroundings on a panorama whose colours are its own directions
# (embm_panorama directions), the F12 picture of the skybox and the sphere
# shows no seam where two faces meet (check_seams), and differs from the data
# set's; a panorama then dropped on the window and taken as the surroundings
# (the first button of the first question) changes the picture again; the
# data set's six faces dropped together (renamed in capitals) give the data
# set's picture back; a file of the wrong shape on the command line is
# refused in a box and the data set's faces stay. Every picture is of phase
# 3 (the sphere with the plain sphere map) from the same place.
#   surroundings.sh PROGRAM PANORAMA_TOOL CHECK_SEAMS XDND_DROP [ARGUMENTS...]
# The Windows build under Wine:
#   surroundings.sh tests/windows/wine.sh TOOL CHECK_SEAMS XDND_DROP embm.exe
# With E2E_GALLERY set, the pictures are kept there as PNG.
source "$(dirname "$0")/lib.sh"
EMBM=$1
TOOL=$2
CHECK=$3
XDND=$4
shift 4
GALLERY=${E2E_GALLERY:-}
TITLE='^Environment mapped bump mapping \(EMBM\)$'
QUESTION='^Your own picture$'
REFUSAL='^Not a picture$'

# One program after another in the same folder: the last one's status,
# process and picture files go first (the pictures kept are moved).
start() {
    rm -f "$E2E_WORKDIR/program.status" "$E2E_WORKDIR/program.pid" "$E2E_WORKDIR"/screen*.bmp
    E2E_SHOT_COUNT=0
    e2e_start_program "$@"
}

# shot NAME: an F12 picture, moved to NAME.bmp beside the working folder's
# pictures; SHOT names it.
shot() {
    e2e_shot
    mkdir -p "$E2E_WORKDIR/kept"
    mv "$SHOT" "$E2E_WORKDIR/kept/$1.bmp"
    E2E_SHOT_COUNT=0
    SHOT="$E2E_WORKDIR/kept/$1.bmp"
}

# keep PICTURE NAME: a PNG of the picture in the gallery folder, if one was given.
keep() {
    [ -z "$GALLERY" ] && return 0
    mkdir -p "$GALLERY"
    convert "$1" "$GALLERY/$2"
}

rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'; }

answer() {
    local box
    box=$(e2e_wait_window "$1")
    e2e_focus "$box"
    e2e_tap_key Return
    e2e_wait_window_gone "$1"
}

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 640" "height = 480" "colorbit = 24" "fullscreen = no" "language = 0"
pictures="$E2E_WORKDIR/my pictures"
mkdir -p "$pictures"
"$TOOL" directions "$pictures/directions.bmp" 2048 >/dev/null || e2e_fail "embm_panorama made no panorama"
"$TOOL" room "$pictures/room.jpg" 2048 >/dev/null || e2e_fail "embm_panorama made no room"
convert -size 300x200 gradient:blue-white "$pictures/wide.bmp"

# phase3: from phase 8, where the program starts, space steps 8, 9, 10, 11,
# 1, 2, 3 (the bumped square of phase 8 would hide most of the skybox); the
# phase stays when a dropped picture builds the Scene again.
phase3() {
    for _ in 1 2 3 4 5 6; do e2e_press space; done
}

# The data set's surroundings first, for comparison.
start "$EMBM" "$@"
window=$(e2e_wait_window "$TITLE")
e2e_focus "$window"
HOLD=0.3
e2e_measure_hold
e2e_place_camera "$window"
phase3
shot data
data=$SHOT
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0

start "$EMBM" "$@" --surroundings "$pictures/directions.bmp"
window=$(e2e_wait_window "$TITLE")
e2e_focus "$window"
e2e_measure_hold
e2e_place_camera "$window"
phase3
shot directions
directions=$SHOT
keep "$directions" surroundings_directions.png
"$CHECK" "$directions" || e2e_fail "a seam shows between the faces of $directions"
apart=$(rmse "$data" "$directions")
awk -v d="$apart" 'BEGIN { exit !(d > 0.1) }' || e2e_fail "the panorama did not become the surroundings (RMSE $apart)"

"$XDND" "$window" "$pictures/room.jpg" >&2 || e2e_fail "the window did not take the drop"
answer "$QUESTION"
e2e_focus "$window"
e2e_place_camera "$window"
shot room
room=$SHOT
keep "$room" surroundings_room.png
apart=$(rmse "$directions" "$room")
awk -v d="$apart" 'BEGIN { exit !(d > 0.1) }' || e2e_fail "the dropped panorama did not become the surroundings (RMSE $apart)"

faces="$E2E_WORKDIR/faces"
mkdir -p "$faces"
for word in right left top bottom back front; do
    cp "$E2E_WORKDIR/data/opengl/$word.jpg" "$faces/${word^^}.jpg"
done
"$XDND" "$window" "$faces"/{FRONT,BACK,TOP,BOTTOM,LEFT,RIGHT}.jpg >&2 || e2e_fail "the window did not take the six faces"
answer "$QUESTION"
e2e_focus "$window"
e2e_place_camera "$window"
shot faces
same=$(rmse "$data" "$SHOT")
awk -v d="$same" 'BEGIN { exit !(d <= 0.01) }' || e2e_fail "the data set's six faces dropped did not give its picture (RMSE $same)"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0

# The wrong shape: refused with the readers' plain box, the data set stays.
start "$EMBM" "$@" --surroundings "$pictures/wide.bmp"
answer "$REFUSAL"
window=$(e2e_wait_window "$TITLE")
e2e_focus "$window"
e2e_measure_hold
e2e_place_camera "$window"
phase3
shot refused
same=$(rmse "$data" "$SHOT")
awk -v d="$same" 'BEGIN { exit !(d <= 0.01) }' || e2e_fail "a refused panorama changed the surroundings (RMSE $same)"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0

e2e_log "surroundings: no seam, command line, drop and refusal"
