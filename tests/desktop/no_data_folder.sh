#!/usr/bin/env bash
# Started from a folder without data/ (and with none beside the program or
# in its share folder), the program says so at once: no full-screen question
# first, the missing-file box naming the font where the last folder would
# hold it, an English line on standard error naming every folder searched,
# and status 1 once the box is answered.
#   no_data_folder.sh PROGRAM
source "$(dirname "$0")/lib.sh"
EMBM=$(realpath "$1")
for folder in "$(dirname "$EMBM")" "$(dirname "$EMBM")/../share/embm"; do
    [ -e "$folder/data/font.bmp" ] && e2e_fail "$folder holds data/: the program would find it"
done

e2e_start_xvfb 1024x768x24
E2E_WORKDIR=$(mktemp -d /tmp/embm-e2e-XXXXXX)
e2e_start_program "$EMBM"
box=$(e2e_wait_window "^Nen$(printf '\xc3\xa1')jden$(printf '\xc3\xbd') s$(printf '\xc3\xba')bor\$")
e2e_windows | grep -q "Start FullScreen" && e2e_fail "the full-screen question was asked"
e2e_windows | grep -q "Environment mapped" && e2e_fail "a main window was opened"
err="$E2E_WORKDIR/program.err"
program_folder=$(dirname "$EMBM")
share_folder=$(realpath -m "$program_folder/../share/embm")
line=$(grep "^embm: no data folder" "$err") || e2e_fail "no plain line says data/ was not found: $(cat "$err")"
for searched in "$E2E_WORKDIR/data" "$program_folder/data" "$share_folder/data"; do
    grep -qF "$searched" <<<"$line" || e2e_fail "the line does not name $searched: $line"
done
e2e_focus "$box"
e2e_tap_key Return
e2e_expect_exit 1
e2e_windows | grep -q "ERROR\|Start FullScreen" && e2e_fail "another box after the missing-file box"
e2e_log "no data/: the box at once, the folders named, status 1"
