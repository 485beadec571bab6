#!/usr/bin/env bash
# A progressive JPEG of 11 KB announcing 16384 x 16384 pixels in 1000 scans
# as data/base.jpg: the program refuses it as it refuses a file it cannot
# read (the box captioned "Nenájdený súbor"), having taken no memory for
# it, then tells that the scene could not be made and ends with status 1.
#   bomb_base.sh PROGRAM MAKE_JPEG_BOMB
source "$(dirname "$0")/lib.sh"

program=$1
make_bomb=$2
# The program's peak resident memory when the box is up, in kB: the bomb
# would take 256 MiB of pixels and 512 MiB of coefficients; Mesa, the
# window and the other pictures of the scene take far less than this.
PEAK_LIMIT_KB=$((256 * 1024))

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
rm "$E2E_WORKDIR/data/base.jpg"
"$make_bomb" "$E2E_WORKDIR/data/base.jpg" 16384 1000 || e2e_fail "the bomb file was not written"
e2e_start_program "$program"

missing=$(e2e_wait_window "^Nen$(printf '\xc3\xa1')jden$(printf '\xc3\xbd') s$(printf '\xc3\xba')bor\$")
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$E2E_PROGRAM_PID/status")
[ -n "$peak" ] || e2e_fail "no peak memory of the program"
e2e_log "peak resident memory with the refusal box up: $peak kB"
[ "$peak" -lt "$PEAK_LIMIT_KB" ] || e2e_fail "the program took $peak kB (limit $PEAK_LIMIT_KB kB)"
e2e_focus "$missing"
e2e_tap_key Return
e2e_wait_window_gone "^Nen.jden. s.bor\$"

failed=$(e2e_wait_window '^ERROR$')
e2e_focus "$failed"
e2e_tap_key Return
e2e_expect_exit 1
# The box says only "not found"; its plain line says why, judged from the header.
grep -qF "embm: cannot read $E2E_WORKDIR/data/base.jpg: the picture is larger than the program decodes." \
    "$E2E_WORKDIR/program.err" || e2e_fail "no plain line says the picture is too large: $(cat "$E2E_WORKDIR/program.err")"
e2e_log "the bomb as base.jpg: refused like a missing file, then the scene failure, then the end"
