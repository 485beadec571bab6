# Shared helpers of the end-to-end scripts: a private Xvfb, a working folder
# with the program's data, the program started in it, windows found by name,
# keys held as a person holds them, and a clean-up that always runs.
#
# Use: source this file, then
#   e2e_start_xvfb
#   e2e_make_workdir "fullscreen = no"     # lines of the test's init.txt
#   e2e_start_program "$EMBM"
#   id=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
#   e2e_hold_key Escape; e2e_expect_exit 0
# Failures go through e2e_fail, which prints what the program said and which
# windows exist, and ends the script with status 1. The trap set here kills
# the program and Xvfb and removes the working folder on every exit.

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-90}   # seconds for anything the program must do
E2E_XVFB_PID=""
E2E_HELPER_PIDS=()   # a window manager and other programs the test started
E2E_WM_HOME=""
E2E_PROGRAM_PID=""
E2E_WORKDIR=""
E2E_STATUS_FILE=""
E2E_SOURCE_DIR=${EMBM_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

e2e_log() { echo "[e2e $(date +%H:%M:%S)] $*" >&2; }

e2e_windows() {
    [ -n "${DISPLAY:-}" ] && xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p'
}

e2e_fail() {
    echo "E2E FAILURE: $*" >&2
    [ -n "$E2E_STATUS_FILE" ] && [ -e "$E2E_STATUS_FILE" ] && echo "--- program exit status: $(cat "$E2E_STATUS_FILE")" >&2
    if [ -n "$E2E_WORKDIR" ]; then
        echo "--- program standard output:" >&2
        tail -n 40 "$E2E_WORKDIR/program.out" 2>/dev/null >&2
        echo "--- program standard error:" >&2
        tail -n 40 "$E2E_WORKDIR/program.err" 2>/dev/null >&2
    fi
    echo "--- windows on the display:" >&2
    e2e_windows >&2
    e2e_program_stacks >&2
    # Called inside $(...) the failure must end the script itself.
    [ "$BASH_SUBSHELL" -gt 0 ] && kill -USR1 $$
    exit 1
}

# Where the program's threads are, for a failure while it still runs (a
# hang shows where it waits): gdb's backtraces where gdb is installed, the
# kernel's wait channel of each thread otherwise.
e2e_program_stacks() {
    [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || return 0
    echo "--- the program's threads:"
    local task
    for task in /proc/"$E2E_PROGRAM_PID"/task/*; do
        echo "$(basename "$task") $(cat "$task/comm" 2>/dev/null): $(cut -d' ' -f3 "$task/stat" 2>/dev/null) in $(cat "$task/wchan" 2>/dev/null)"
    done
    if command -v gdb >/dev/null; then
        timeout 60 gdb -p "$E2E_PROGRAM_PID" -batch -nx -ex "thread apply all bt 25" 2>/dev/null | grep -E '^(Thread|#)'
    fi
}

e2e_cleanup() {
    local status=$?
    if [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        kill "$E2E_PROGRAM_PID" 2>/dev/null
        # Time to end what it started (wine.sh ends its Wine prefix).
        local waited=0
        while kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && [ $waited -lt 100 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        kill -9 "$E2E_PROGRAM_PID" 2>/dev/null
    fi
    local helper
    for helper in "${E2E_HELPER_PIDS[@]}"; do
        kill "$helper" 2>/dev/null
        wait "$helper" 2>/dev/null
    done
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    [ -n "$E2E_WORKDIR" ] && rm -rf "$E2E_WORKDIR"
    [ -n "$E2E_WM_HOME" ] && rm -rf "$E2E_WM_HOME"
    exit $status
}
trap e2e_cleanup EXIT
trap 'exit 1' USR1
trap 'e2e_fail "interrupted"' INT TERM

# Starts Xvfb on the first display number that has neither a socket (in
# /tmp or in the abstract namespace) nor a lock file, with one screen (1280x1024x24 unless given) and no auto-repeat
# (a held key gives one press); further arguments go to Xvfb. Tries the next
# number when another Xvfb got there first.
e2e_start_xvfb() {
    local screen=${1:-1280x1024x24} n
    [ $# -gt 0 ] && shift
    for n in $(seq 120 220); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        # A server of another root (a chroot) shares the abstract socket
        # names, which clients try first: such a number is taken too.
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        Xvfb ":$n" -screen 0 "$screen" -r -nolisten tcp -noreset "$@" >/dev/null 2>&1 &
        E2E_XVFB_PID=$!
        local waited=0
        while [ $waited -lt 100 ]; do
            if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then break; fi
            # The display is ours only when the lock names our server, and
            # (where ss can tell) the abstract socket is ours too: a server of
            # another root that took the number a moment earlier holds it,
            # and our clients would reach that one.
            if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$E2E_XVFB_PID" ] &&
                DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                if command -v ss >/dev/null &&
                    ! ss -xlpn 2>/dev/null | grep -F "@/tmp/.X11-unix/X$n " | grep -qF "pid=$E2E_XVFB_PID,"; then
                    break
                fi
                export DISPLAY=":$n"
                e2e_log "Xvfb on $DISPLAY"
                return 0
            fi
            sleep 0.1
            waited=$((waited + 1))
        done
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
        E2E_XVFB_PID=""
    done
    e2e_fail "no free display for Xvfb"
}

# Starts a window manager (openbox, with its own settings folder) on the
# display and waits until it manages the screen.
e2e_start_window_manager() {
    local home attempt
    home=$(mktemp -d /tmp/embm-e2e-wm-XXXXXX)
    E2E_WM_HOME=$home
    # At the start of a loaded run in a fresh root openbox once took no
    # window for minutes after naming itself (and so the program's window
    # was never mapped): one that frames nothing within a third of the
    # timeout is ended and another started, three times at most.
    for attempt in 1 2 3; do
        e2e_try_window_manager "$home" $((E2E_TIMEOUT / 3)) && return 0
        e2e_log "openbox took no window within $((E2E_TIMEOUT / 3))s (attempt $attempt): $(tr '\n' ' ' <"$home/openbox.log")"
    done
    e2e_fail "the window manager framed no window in three attempts: $(cat "$home/openbox.log")"
}

# Ends a process the test started: TERM, then KILL after five seconds.
e2e_end_process() {
    local pid waited
    for pid in "$@"; do
        kill "$pid" 2>/dev/null
        waited=0
        while kill -0 "$pid" 2>/dev/null && [ $waited -lt 50 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}

# One openbox, waited for until it has named itself on the root and framed a
# probe window (_NET_FRAME_EXTENTS): it names itself before it has read its
# theme and begun to take windows. False, with the openbox ended, when that
# takes longer than the given seconds.
e2e_try_window_manager() {
    local home=$1 bound=$2 wm probe id="" start=$SECONDS
    HOME=$home XDG_CONFIG_HOME=$home openbox --sm-disable >"$home/openbox.log" 2>&1 &
    wm=$!
    E2E_HELPER_PIDS+=("$wm")
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        if [ $((SECONDS - start)) -ge "$bound" ] || ! kill -0 "$wm" 2>/dev/null; then
            e2e_end_process "$wm"
            return 1
        fi
        sleep 0.1
    done
    xmessage -name embm-wm-probe -geometry +0+0 probe >/dev/null 2>&1 &
    probe=$!
    until [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="; do
        if [ $((SECONDS - start)) -ge "$bound" ]; then
            e2e_end_process "$probe" "$wm"
            return 1
        fi
        id=$(xdotool search --classname '^embm-wm-probe$' 2>/dev/null | head -n 1)
        sleep 0.1
    done
    e2e_end_process "$probe"
    e2e_log "openbox manages $DISPLAY (a window framed after $((SECONDS - start)) s)"
}

# A working folder whose data/ holds the repository's data files (linked)
# and an init.txt made of the given lines.
e2e_make_workdir() {
    E2E_WORKDIR=$(mktemp -d /tmp/embm-e2e-XXXXXX)
    mkdir "$E2E_WORKDIR/data"
    local entry
    for entry in "$E2E_SOURCE_DIR"/data/*; do
        [ "$(basename "$entry")" = init.txt ] && continue
        ln -s "$entry" "$E2E_WORKDIR/data/"
    done
    printf '%s\n' "$@" > "$E2E_WORKDIR/data/init.txt"
}

# Starts the program (with the arguments that follow it) in the working
# folder (or in E2E_RUN_FOLDER, when set: an unpacked package's folder, for
# one): e2e_start_program PROGRAM [ARGUMENTS...]. The Windows build runs as
# `e2e_start_program tests/windows/wine.sh embm.exe`. A watching subshell
# writes its exit status to a file, so that e2e_expect_exit can read it after
# the fact; E2E_PROGRAM_PID is the started process.
e2e_start_program() {
    local binary
    binary=$(realpath "$1") || e2e_fail "no program $1"
    shift
    local arguments=("$@") argument
    # Paths among the arguments stay valid in the working folder.
    for argument in "${!arguments[@]}"; do
        [ -e "${arguments[$argument]}" ] && arguments[$argument]=$(realpath "${arguments[$argument]}")
    done
    E2E_STATUS_FILE="$E2E_WORKDIR/program.status"
    (
        cd "${E2E_RUN_FOLDER:-$E2E_WORKDIR}" || exit 99
        ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 "$binary" "${arguments[@]}" \
            >"$E2E_WORKDIR/program.out" 2>"$E2E_WORKDIR/program.err" &
        echo $! >"$E2E_WORKDIR/program.pid"
        wait $!
        echo $? >"$E2E_STATUS_FILE"
    ) &
    local waited=0
    while [ ! -s "$E2E_WORKDIR/program.pid" ] && [ $waited -lt 100 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    E2E_PROGRAM_PID=$(cat "$E2E_WORKDIR/program.pid" 2>/dev/null)
    [ -n "$E2E_PROGRAM_PID" ] || e2e_fail "the program did not start"
    e2e_log "program started ($E2E_PROGRAM_PID)"
}

e2e_program_running() { [ ! -e "$E2E_STATUS_FILE" ]; }

# Waits for a top-level window whose whole name matches the extended regular
# expression; prints its id. (Found through xwininfo, which reads every kind
# of window name: SDL's message boxes name their windows in UTF-8, which
# this xdotool's search does not match.)
e2e_wait_window() {
    local pattern=$1 timeout=${2:-$E2E_TIMEOUT} start=$SECONDS id
    while [ $((SECONDS - start)) -lt "$timeout" ]; do
        id=$(e2e_windows | while read -r wid name; do
            if printf '%s\n' "$name" | grep -Eq -- "$pattern"; then echo "$wid"; break; fi
        done)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        e2e_program_running || e2e_fail "the program ended while waiting for a window /$pattern/"
        sleep 0.2
    done
    e2e_fail "no window /$pattern/ within ${timeout}s"
}

# Waits until no window matches the pattern any more.
e2e_wait_window_gone() {
    local pattern=$1 timeout=${2:-$E2E_TIMEOUT} start=$SECONDS
    while [ $((SECONDS - start)) -lt "$timeout" ]; do
        e2e_windows | cut -d' ' -f2- | grep -Eq -- "$pattern" || return 0
        sleep 0.1
    done
    e2e_fail "window /$pattern/ still there after ${timeout}s"
}

# "width height x y" of a window's client area, from xwininfo.
e2e_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
        END { print w, h, x, y }'
}

# Waits until the window is viewable: a window is listed before it is mapped
# (and a loaded machine can take long between the two), and an unmapped
# window refuses the focus.
e2e_wait_viewable() {
    local start=$SECONDS
    until xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "window $1 was not mapped within ${E2E_TIMEOUT}s"
        e2e_program_running || e2e_fail "the program ended while waiting for window $1 to be mapped"
        sleep 0.1
    done
}

# Gives the window the keyboard focus once it is viewable; a window still
# being set up may refuse it, so this tries again, within the timeout.
e2e_focus() {
    e2e_wait_viewable "$1"
    local start=$SECONDS
    until timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "window $1 did not take the keyboard focus within ${E2E_TIMEOUT}s"
        sleep 0.2
    done
}

# Under a window manager: asks it to activate the window (_NET_ACTIVE_WINDOW)
# and waits for the change it makes (xdotool's --sync waits for the event),
# asking again after a refusal; bounded by the timeout.
e2e_activate() {
    e2e_wait_viewable "$1"
    local start=$SECONDS
    until timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] ||
            e2e_fail "the window manager did not activate window $1 within ${E2E_TIMEOUT}s (focus on $(xdotool getwindowfocus))"
        sleep 0.2
    done
}

# Presses a key on the focused window and holds it until the condition
# command succeeds (or the timeout passes), then lets it go. The program reads
# keys once per frame, so a press must last at least one frame.
e2e_hold_key_until() {
    local key=$1 timeout=$2
    shift 2
    local start=$SECONDS
    xdotool keydown "$key"
    while [ $((SECONDS - start)) -lt "$timeout" ]; do
        if "$@"; then
            xdotool keyup "$key"
            return 0
        fi
        sleep 0.05
    done
    xdotool keyup "$key"
    return 1
}

# Like e2e_hold_key_until, but lets the key go and presses it again every
# second, focusing the window anew, for as long as the condition fails: a press
# that reached no window (focus lost while a window is rebuilt) is repeated.
# Only for keys whose repetition does no harm once the condition holds.
e2e_press_until() {
    local key=$1 window=$2 timeout=$3
    shift 3
    local start=$SECONDS focus_start
    while [ $((SECONDS - start)) -lt "$timeout" ]; do
        # The window may go, as the last press asked, while it is focused.
        focus_start=$SECONDS
        until timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null; do
            "$@" && return 0
            [ $((SECONDS - focus_start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "window $window did not take the keyboard focus within ${E2E_TIMEOUT}s"
            sleep 0.2
        done
        xdotool keydown "$key"
        local pressed=$SECONDS
        while [ $((SECONDS - pressed)) -lt 1 ]; do
            if "$@"; then
                xdotool keyup "$key"
                return 0
            fi
            sleep 0.05
        done
        xdotool keyup "$key"
        "$@" && return 0
    done
    return 1
}

# A short press, for SDL's message boxes, which act on the key's release.
e2e_tap_key() { xdotool key "$1"; }

# F12 pictures in turn, written by the program as screenNNN.bmp in the work
# folder: E2E_SHOT_COUNT is the number of the next one, e2e_picture N the
# path of number N; e2e_shot takes the next and leaves its path in SHOT.
E2E_SHOT_COUNT=0
e2e_picture() { printf '%s/screen%03d.bmp' "$E2E_WORKDIR" "$1"; }

# True when the BMP holds as many bytes as its header says (the program
# writes the header first).
e2e_bmp_complete() {
    local size want
    size=$(stat -c %s "$1" 2>/dev/null) || return 1
    [ "$size" -ge 14 ] || return 1
    want=$(od -An -t u4 -j 2 -N 4 "$1" | tr -d ' ')
    [ "$size" = "$want" ]
}

# Waits until a picture the program is writing is whole.
e2e_wait_picture() {
    local start=$SECONDS
    until e2e_bmp_complete "$1"; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] ||
            e2e_fail "$1 is not whole after ${E2E_TIMEOUT}s ($(stat -c %s "$1" 2>/dev/null) bytes)"
        sleep 0.02
    done
}

e2e_shot() {
    SHOT=$(e2e_picture "$E2E_SHOT_COUNT")
    xdotool key F12
    local start=$SECONDS
    until [ -s "$SHOT" ]; do
        [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "F12 wrote no $SHOT"
        sleep 0.02
    done
    e2e_wait_picture "$SHOT"
    E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
}

# e2e_frame: returns once a frame has run after everything sent before it.
# F12 follows the events sent so far, and the program handles all waiting
# messages, moves the camera and then takes the picture in the same frame;
# so when the picture exists, that frame has seen them. The picture (at the
# first free number, which the program takes as well) is removed again.
# What a frame reads from the pointer and the buttons (a drag, a wheel notch)
# is only seen by a frame that runs while it lasts: steps of such a gesture
# each wait for a frame, however long a frame takes.
# What a frame does after its picture (the mouse mode, set in the overlay) is
# done when the next one takes its own: `e2e_frame 2`.
e2e_frame() {
    local count=${1:-1}
    while [ "$count" -gt 0 ]; do
        e2e_frame_picture ""
        count=$((count - 1))
    done
}

# e2e_frame_picture PATH: one e2e_frame whose picture is kept as PATH ("":
# removed).
e2e_frame_picture() {
    local n=0 picture
    while [ -e "$(e2e_picture "$n")" ]; do n=$((n + 1)); done
    picture=$(e2e_picture "$n")
    e2e_hold_key_until F12 "$E2E_TIMEOUT" test -s "$picture" ||
        e2e_fail "no frame ran within ${E2E_TIMEOUT}s (F12 wrote no $picture)"
    e2e_wait_picture "$picture"
    if [ -n "$1" ]; then
        mv "$picture" "$1"
    elif [ -n "${E2E_KEEP_FRAMES:-}" ]; then
        # For a look at what each step saw.
        mkdir -p "$E2E_KEEP_FRAMES"
        mv "$picture" "$E2E_KEEP_FRAMES/frame-$(date +%s%N).bmp"
    else
        rm -f "$picture"
    fi
}

# e2e_measure_hold: F12 held until a picture exists proves that frames run
# (the window shows before the scene has loaded, and a key pressed and
# released before the first frame is never seen); the time a second picture
# takes is how long a frame takes here, and HOLD becomes at least four of
# them. Removes both pictures.
e2e_measure_hold() {
    local started frame
    first() { [ -s "$E2E_WORKDIR/screen000.bmp" ]; }
    e2e_hold_key_until F12 "$E2E_TIMEOUT" first || e2e_fail "no frame was rendered"
    e2e_wait_picture "$E2E_WORKDIR/screen000.bmp"
    rm -f "$E2E_WORKDIR/screen000.bmp"
    started=$(date +%s.%N)
    e2e_hold_key_until F12 "$E2E_TIMEOUT" first || e2e_fail "no second frame was rendered"
    frame=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
    e2e_wait_picture "$E2E_WORKDIR/screen000.bmp"
    rm -f "$E2E_WORKDIR/screen000.bmp"
    HOLD=$(awk -v h="$HOLD" -v f="$frame" 'BEGIN { printf "%.2f", (4 * f > h) ? 4 * f : h }')
    e2e_log "a frame takes up to ${frame}s here; keys are held ${HOLD}s"
}

# e2e_press KEY: the key held for HOLD seconds, so that frames see it.
e2e_press() {
    xdotool keydown "$1"
    sleep "$HOLD"
    xdotool keyup "$1"
}

# e2e_place_camera WINDOW [short]: a view that does not depend on where the
# cursor was nor on how long frames take: the 3ds mouse mode (C) frees the
# cursor, R resets the camera (orbit distance 3, looking down -Z); then,
# unless `short`, two wheel notches move it two units farther out and a drag
# with the left button turns it left and up, so that the cube shows three
# faces. Each step waits for a frame that has seen it (e2e_frame): two notches
# in one frame count once, and a drag turns only by what a frame sees while
# the button is down. (compare is ImageMagick's.)
e2e_place_camera() {
    e2e_press c
    e2e_frame 2
    xdotool mousemove --window "$1" 400 300
    e2e_frame
    e2e_press r
    e2e_frame
    [ "${2:-}" = short ] && return 0
    local notch
    for notch in 1 2; do
        xdotool click 5
        e2e_frame
    done
    # The drag starts at a frame's pointer and turns by the pointer's way
    # in a later one. Each frame of a drag puts the pointer back where the
    # drag began: a motion that lands between the frame's reading of the
    # pointer and its putting it back is lost (as a hand's motion would be),
    # the view unchanged; then it is made again.
    # A motion can also show a frame late (the pointer's position as SDL
    # last heard of it): three frames are looked at before it counts as lost.
    local start=$E2E_WORKDIR/drag-start.bmp turned=$E2E_WORKDIR/drag-turned.bmp tries looks
    xdotool mousedown 1
    e2e_frame
    e2e_frame_picture "$start"
    for tries in 1 2 3; do
        xdotool mousemove_relative -- -80 -50
        for looks in 1 2 3; do
            e2e_frame_picture "$turned"
            [ "$(compare -metric AE "$start" "$turned" null: 2>&1)" = 0 ] || break 2
        done
        [ "$tries" -lt 3 ] || e2e_fail "the drag turned nothing, three times"
        e2e_log "the drag's motion was lost; it is made again"
    done
    rm -f "$start" "$turned"
    xdotool mouseup 1
    e2e_frame
}

# Waits for the program's end and compares its exit status.
e2e_expect_exit() {
    local expected=$1 timeout=${2:-$E2E_TIMEOUT} start=$SECONDS
    while e2e_program_running; do
        [ $((SECONDS - start)) -lt "$timeout" ] || e2e_fail "the program did not end within ${timeout}s"
        sleep 0.1
    done
    local status
    status=$(cat "$E2E_STATUS_FILE")
    [ "$status" = "$expected" ] || e2e_fail "exit status $status, expected $expected"
    E2E_PROGRAM_PID=""
    e2e_log "program ended with status $status"
}

e2e_program_ended() { ! e2e_program_running; }
