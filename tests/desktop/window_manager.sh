#!/usr/bin/env bash
# The program on a desktop with a window manager (openbox on a 1920x1080
# Xvfb), as a person uses it there:
# - the manager places the window (its client area inside the frame); the
#   q3 pointer is pinned at the centre of the client area;
# - moved (`xdotool windowmove`): the pointer is pinned at the new centre,
#   the move turns nothing, and the mouse turns the view the way it goes;
# - maximized and restored: the picture and the pin follow;
# - Alt+Tab to another window: the pointer is free there, and back it is
#   pinned again without turning the view;
# - Alt+Tab to another window while walking (S held, let go before Alt), and
#   back: the camera has stopped;
# - keypad 2 held without NumLock (backward), NumLock toggled, keypad 2 let
#   go: the camera has stopped.
# The camera walks backward, so that the objects stay in view however long a
# key left down would walk it.
#
# Usage: window_manager.sh EMBM PICTURE_SHIFT MAXIMIZE_WINDOW
source "$(dirname "$0")/lib.sh"
EMBM=$1
SHIFT=$2
MAXIMIZE=$3
TITLE='^Environment mapped bump mapping \(EMBM\)$'

e2e_start_xvfb 1920x1080x24
e2e_start_window_manager
e2e_make_workdir "width = 800" "height = 600" "colorbit = 24" "fullscreen = no" "language = 0" \
    "renderableTexture = 256" "filterForCubeMap = 3"
e2e_start_program "$EMBM"
window=$(e2e_wait_window "$TITLE")
e2e_activate "$window"

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# A shot of the picture once it has settled: shots until two in a row are the
# same (on a loaded machine a key's frame can come later than the gap), at
# most six.
settled_shot() {
    local previous tries
    e2e_shot
    for tries in 1 2 3 4 5; do
        previous=$SHOT
        sleep "$GAP"
        e2e_shot
        same "$previous" "$SHOT" && return 0
    done
}

# The pointer sits at the centre of the client area (where the program pins
# it every frame); waits, within the timeout, for the frames that put it there.
pointer_at_centre() {
    local w h x y X Y
    read -r w h x y < <(e2e_geometry "$window")
    eval "$(xdotool getmouselocation --shell)"
    POINTER="($X, $Y); client area ${w}x${h} at ($x, $y)"
    [ "$X" -eq $((x + w / 2)) ] && [ "$Y" -eq $((y + h / 2)) ]
}
expect_pinned() {
    local start=$SECONDS
    until pointer_at_centre; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "$1: the pointer is not pinned at the client area's centre: $POINTER"
        sleep 0.1
    done
}
# Waits until the client area has the given "width height x y" (a pattern).
wait_geometry() {
    local start=$SECONDS
    until [[ "$(e2e_geometry "$window")" =~ $1 ]]; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "$2: the client area is $(e2e_geometry "$window")"
        sleep 0.1
    done
}

# The first frame, then how long a frame takes here: what is to act in a
# frame of its own waits several frames.
# Pressed anew with the focus given again: under a window manager a key held
# before the window has the focus never reaches it.
e2e_press_until F12 "$window" "$E2E_TIMEOUT" test -s "$(e2e_picture 0)" || e2e_fail "no frame was rendered"
e2e_wait_picture "$(e2e_picture 0)"
E2E_SHOT_COUNT=1
started=$(date +%s.%N)
e2e_shot
GAP=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { g = 3 * (b - a); printf "%.2f", (g > 0.1) ? g : 0.1 }')
e2e_log "frames are waited for ${GAP}s"

read -r w h x y < <(e2e_geometry "$window")
[ "$w $h" = "800 600" ] || e2e_fail "the client area is ${w}x${h}"
[ "$x $y" != "0 0" ] || e2e_fail "the window manager put no frame around the window"
expect_pinned "placed by the window manager"
e2e_log "placed at ($x, $y), pointer pinned at the centre"

# WALK, the camera reset: level, turning about its own place.
xdotool key v
e2e_frame
xdotool key v
e2e_frame
settled_shot
level=$SHOT

xdotool windowmove "$window" 1000 300
wait_geometry "^800 600 1[0-9][0-9][0-9] [3-9][0-9][0-9]$" "moved"
sleep "$GAP"
expect_pinned "moved"
settled_shot
same "$level" "$SHOT" || e2e_fail "moving the window turned the view"
moved=$SHOT
e2e_log "moved to $(e2e_geometry "$window" | cut -d' ' -f3-), pointer pinned at the new centre"

# 20 pixels right turn 0.1 radians right: the sky moves about 75 pixels left
# (a focal length of 724 pixels for 45 degrees over 600); back again, the
# view is as it was. A motion that lands between the program's reading of
# the pointer and its putting it back is lost (so with any pinned pointer,
# and likelier on a loaded machine): then the same motion is made again, up
# to three times.
# turn DX LOW HIGH: moves the mouse DX pixels sideways until the picture has
# moved by LOW to HIGH pixels from the one after the window's move.
turn() {
    local tries
    for tries in 1 2 3; do
        xdotool mousemove_relative -- "$1" 0
        sleep "$GAP"
        expect_pinned "turned by $1"
        # The turn may show a frame after the pointer is pinned again.
        settled_shot
        read -r dx residual < <("$SHIFT" "$moved" "$SHOT")
        e2e_log "$1 pixels sideways: the picture is $dx from where it was (residual $residual)"
        [ "$dx" -ge "$2" ] && [ "$dx" -le "$3" ] && return 0
        # Only a lost motion is made again: the view as it was before it.
        [ "$dx" -ge "$4" ] && [ "$dx" -le "$5" ] || break
    done
    e2e_fail "$1 pixels sideways moved the picture to $dx, not to $2 ... $3"
}
turn 20 -110 -45 -1 1
turn -20 -1 1 -110 -45

# shot_of_size "W H" WHAT: F12 until it takes the whole client area of W x H
# (the program hears of a new size some frames after the window system has
# it), within the timeout.
shot_of_size() {
    local start=$SECONDS
    e2e_shot
    until [ "$(identify -format '%w %h' "$SHOT")" = "$1" ]; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] ||
            e2e_fail "$2 to ${1/ /x}, F12 took $(identify -format '%wx%h' "$SHOT") for ${E2E_TIMEOUT}s"
        sleep "$GAP"
        e2e_shot
    done
}

"$MAXIMIZE" "$window" on || e2e_fail "could not ask for the maximized window"
wait_geometry "^1[0-9][0-9][0-9] [0-9]+ " "maximized"
sleep "$GAP"
expect_pinned "maximized"
read -r w h x y < <(e2e_geometry "$window")
shot_of_size "$w $h" maximized
e2e_log "maximized to ${w}x${h} at ($x, $y)"
"$MAXIMIZE" "$window" off || e2e_fail "could not ask for the restored window"
wait_geometry "^800 600 " "restored"
sleep "$GAP"
expect_pinned "restored"
shot_of_size "800 600" restored
e2e_log "restored to $(e2e_geometry "$window")"

# Another program's window to switch to.
xmessage -geometry +100+850 "another program" &
E2E_HELPER_PIDS+=($!)
other=$(e2e_wait_window '^xmessage$')
e2e_wait_viewable "$other"
e2e_activate "$window"
focused() { [ "$(printf '0x%x' "$(xdotool getwindowfocus)")" = "$1" ]; }
wait_focus() {
    local start=$SECONDS
    until focused "$1"; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "$2: the focus is on $(xdotool getwindowfocus)"
        sleep 0.1
    done
}
wait_focus "$window" "before Alt+Tab"
alt_tab() {
    xdotool keydown alt
    sleep 0.2
    xdotool key Tab
    sleep 0.2
    xdotool keyup alt
}

# Away, the pointer is the user's: put over the other window it stays there.
# Back, it is pinned again, and its trip has not turned the view.
e2e_shot
before=$SHOT
alt_tab
wait_focus "$other" "Alt+Tab"
# A frame that ran before the program heard of the switch may still pin the
# pointer once: it is put over the other window again, up to five times, and
# must stay there for several frames' time.
read -r w h x y < <(e2e_geometry "$other")
LINGER=$(awk -v g="$GAP" 'BEGIN { print (3 * g > 0.5) ? 3 * g : 0.5 }')
stays_over_other() {
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    local look
    for look in 1 2; do
        sleep "$LINGER"
        eval "$(xdotool getmouselocation --shell)"
        [ "$X $Y" = "$((x + w / 2)) $((y + h / 2))" ] || return 1
    done
}
for try in 1 2 3 4 5; do
    stays_over_other && break
    [ "$try" -lt 5 ] || e2e_fail "over another window the pointer was taken to ($X, $Y), five times"
    e2e_log "the pointer was taken to ($X, $Y) before the program heard of the switch; again"
done
alt_tab
wait_focus "$window" "Alt+Tab back"
expect_pinned "back from another window"
sleep "$GAP"
e2e_shot
same "$before" "$SHOT" || e2e_fail "coming back from another window turned the view"
e2e_log "the pointer is free over another window, and pinned again back"

# A key held from the reset view, let go in some way: the camera stops.
stops_after() {
    local what=$1 press=$2 away=$3 back=$4
    xdotool key r
    sleep "$GAP"
    e2e_shot
    local before=$SHOT
    $press
    # Held, the key moves the camera in every frame: shots until one shows it.
    local start=$SECONDS
    sleep "$GAP"
    e2e_shot
    while same "$before" "$SHOT"; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "$what: the held key did not move the camera"
        sleep "$GAP"
        e2e_shot
    done
    $away
    sleep "$GAP"
    $back
    sleep "$GAP"
    # Stopped: two shots a second apart are the same (a key left down moves
    # the camera in every frame, and they never are). The first shots may
    # still show frames from before the release.
    start=$SECONDS
    e2e_shot
    local first=$SHOT
    sleep 1
    e2e_shot
    until same "$first" "$SHOT"; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "$what: the camera still moves"
        first=$SHOT
        sleep 1
        e2e_shot
    done
    e2e_log "$what: the camera has stopped"
}

hold_s() { xdotool keydown s; }
# As a person lets go while switching: S up while Alt is still down.
switch_away_and_let_go() {
    xdotool keydown alt
    sleep 0.2
    xdotool key Tab
    sleep 0.2
    xdotool keyup s
    sleep 0.2
    xdotool keyup alt
    wait_focus "$other" "Alt+Tab"
}
switch_back() {
    alt_tab
    wait_focus "$window" "Alt+Tab back"
}
stops_after "S held, let go during Alt+Tab" hold_s switch_away_and_let_go switch_back

hold_keypad_2() { xdotool keydown KP_Down; }
toggle_numlock_and_let_go() {
    xdotool key Num_Lock
    xdotool keyup KP_Down
}
numlock_off() { xdotool key Num_Lock; }
stops_after "keypad 2 held, NumLock toggled, let go" hold_keypad_2 toggle_numlock_and_let_go numlock_off

e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
