#!/usr/bin/env bash
# Without data/base.jpg the program names the missing file in a box captioned
# "Nenájdený súbor", then tells that the scene could not be made (caption
# "ERROR", text "Chyba pri vytvarani sceny.") and ends with status 1; beside
# each box a plain line on standard error says what happened, in English.
#   missing_base.sh PROGRAM [ARGUMENTS...]
# (the Windows build: missing_base.sh tests/windows/wine.sh embm.exe).
source "$(dirname "$0")/lib.sh"

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 800" "height = 600" "fullscreen = no" "language = 0"
rm "$E2E_WORKDIR/data/base.jpg"
e2e_start_program "$@"

missing=$(e2e_wait_window "^Nen$(printf '\xc3\xa1')jden$(printf '\xc3\xbd') s$(printf '\xc3\xba')bor\$")
e2e_focus "$missing"
e2e_tap_key Return
e2e_wait_window_gone "^Nen.jden. s.bor\$"

failed=$(e2e_wait_window '^ERROR$')
e2e_windows | grep -q "Nen.jden. s.bor" && e2e_fail "a second missing-file box"
e2e_focus "$failed"
e2e_tap_key Return
e2e_expect_exit 1
# Beside the boxes, plain lines in the chosen language (English here).
# (Under Wine the path is Windows': Z:\tmp\...\data/base.jpg.)
grep -qE "^embm: cannot read .*[/\\]data/base\.jpg: the file is missing\." "$E2E_WORKDIR/program.err" ||
    e2e_fail "no plain line names the missing file and why: $(cat "$E2E_WORKDIR/program.err")"
grep -qF "embm: the scene could not be set up" "$E2E_WORKDIR/program.err" ||
    e2e_fail "no plain line says the scene could not be set up"
e2e_windows | grep -q "Environment mapped" && e2e_fail "the main window is still there"
e2e_log "missing base.jpg: its box, then the scene failure, then the end"
