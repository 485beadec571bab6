#!/usr/bin/env bash
# Started where there is no display (DISPLAY unset), the program says that no
# window can be made, with a line on standard error that no display was
# found, and ends with status 1 within a few seconds, instead of running
# unseen on SDL's offscreen driver. That driver is still taken when
# SDL_VIDEODRIVER asks for it.
source "$(dirname "$0")/lib.sh"
EMBM=$1
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no"
e2e_start_program "$EMBM"
e2e_expect_exit 1 10
grep -q "no display was found" "$E2E_WORKDIR/program.err" || e2e_fail "no line on standard error says no display was found"
grep -qx "ERROR: Chyba pri tvorbe okna." "$E2E_WORKDIR/program.err" || e2e_fail "no message that the window cannot be made"
grep -qF "embm: no window of 800 x 600 could be made (width, height, fullscreen in $E2E_WORKDIR/data/init.txt)" \
    "$E2E_WORKDIR/program.err" || e2e_fail "no plain line names the settings that made no window"
plain=$(grep -n "^embm: no window of" "$E2E_WORKDIR/program.err" | cut -d: -f1)
boxed=$(grep -nx "ERROR: Chyba pri tvorbe okna." "$E2E_WORKDIR/program.err" | cut -d: -f1)
[ "$plain" -lt "$boxed" ] || e2e_fail "the plain line comes after the box's text"
e2e_log "no display: status 1 and the messages"

# Asked for, the offscreen driver opens its window: the program runs on (and
# is ended by the clean-up). A fresh folder, for a fresh status file.
rm -rf "$E2E_WORKDIR"
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no"
export SDL_VIDEODRIVER=offscreen
e2e_start_program "$EMBM"
sleep 2
e2e_program_running || e2e_fail "with SDL_VIDEODRIVER=offscreen the program ended"
grep -q "no display was found" "$E2E_WORKDIR/program.err" && e2e_fail "SDL_VIDEODRIVER=offscreen was refused"
e2e_log "the offscreen driver, asked for, is taken"
