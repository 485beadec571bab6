#!/usr/bin/env bash
# A picture dropped on the desktop window replaces the earth texture: a real
# Xdnd drop (xdnd_drop.c, as a file manager sends one) of a TGA whose name
# is UTF-8 with a space, the program's question answered with Return (its
# first button, the earth texture), and the F12 picture of phase 8 differs
# from the one before. A text file dropped then is refused with a second box
# and the picture stays as it was.
#   dropped_picture.sh PROGRAM XDND_DROP [ARGUMENTS...]
# The Windows build under Wine (which turns Xdnd into WM_DROPFILES itself):
#   dropped_picture.sh tests/windows/wine.sh XDND_DROP embm.exe
source "$(dirname "$0")/lib.sh"
EMBM=$1
XDND=$2
shift 2
TITLE='^Environment mapped bump mapping \(EMBM\)$'
QUESTION='^Your own picture$'
REFUSAL='^Not a picture$'

rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'; }

# drop FILE: the drop must be taken, with the window's XdndFinished.
drop() {
    "$XDND" "$window" "$1" >&2 || e2e_fail "the window did not take the drop of $1"
}

# answer CAPTION_PATTERN: Return on the box of that caption, and it is gone.
answer() {
    local box
    box=$(e2e_wait_window "$1")
    e2e_focus "$box"
    e2e_tap_key Return
    e2e_wait_window_gone "$1"
}

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 640" "height = 480" "colorbit = 24" "fullscreen = no" "language = 0"
pictures="$E2E_WORKDIR/own pictures"
mkdir -p "$pictures"
stripes="$pictures/pruhy obr$(printf '\xc3\xa1')zok.tga"
# 512 x 384: not twice as wide as high, which is offered as the surroundings
# first (surroundings.sh drops one of those).
convert -size 256x128 gradient:red-yellow -rotate 90 -resize '512x384!' "$stripes"
printf 'not a picture\n' >"$pictures/notes.txt"

e2e_start_program "$EMBM" "$@"
window=$(e2e_wait_window "$TITLE")
e2e_focus "$window"
HOLD=0.3
e2e_measure_hold
e2e_place_camera "$window" short
e2e_shot
before=$SHOT

drop "$stripes"
answer "$QUESTION"
# The new Scene's camera starts at the start view: R, as before the first
# picture.
e2e_focus "$window"
e2e_press r
e2e_shot
after=$SHOT
apart=$(rmse "$before" "$after")
[ -n "$apart" ] || e2e_fail "compare could not read the pictures"
awk -v d="$apart" 'BEGIN { exit !(d > 0.03) }' || e2e_fail "the dropped picture did not replace the earth (RMSE $apart)"
e2e_log "earth replaced: RMSE $apart between the pictures"

drop "$pictures/notes.txt"
answer "$QUESTION"
answer "$REFUSAL"
e2e_focus "$window"
e2e_shot
same=$(rmse "$after" "$SHOT")
awk -v d="$same" 'BEGIN { exit !(d <= 0.004) }' || e2e_fail "the refused file changed the picture (RMSE $same)"
grep -q "not a picture" "$E2E_WORKDIR/program.err" && e2e_fail "the refusal was not shown as a box"

e2e_program_running || e2e_fail "the program ended after the drops"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
