#!/usr/bin/env bash
# embm --info under Xvfb: the report of the context the program draws with,
# checked against glxinfo on the same display (vendor, renderer, version),
# against EMBM_GL (the path it names and the profile it gets), and against
# the working folder's data/ and init.txt; it ends with 0. Without a display it ends with 1 and says so on standard error.
source "$(dirname "$0")/lib.sh"
EMBM=$(realpath "$1")
command -v glxinfo >/dev/null || e2e_fail "no glxinfo (scripts/setup installs mesa-utils)"

e2e_start_xvfb 1024x768x24
e2e_make_workdir "width = 640" "height = 480" "colorbit = 24" "fullscreen = no" "language = 1" \
    "renderableTexture = 256" "filterForCubeMap = 3"
out="$E2E_WORKDIR/info.out"

# The drivers' and D-Bus's own allocations outlive the program, as for
# every run of lib.sh: not the program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
# info [VARIABLE=VALUE...]: the report into $out, bounded in time.
info() {
    (cd "$E2E_WORKDIR" && env "$@" timeout 60 "$EMBM" --info >"$out" 2>"$E2E_WORKDIR/info.err")
    local status=$?
    [ $status -eq 0 ] || { cat "$E2E_WORKDIR/info.err" >&2; e2e_fail "embm --info $*: status $status"; }
}
field() { sed -n "s/^$1: *//p" "$out" | head -n 1; }
expect_field() {
    local got
    got=$(field "$1")
    [ "$got" = "$2" ] || e2e_fail "embm --info: '$1' is '$got', expected '$2'"
}

info
glx=$(glxinfo -B)
glx_field() { sed -n "s/^ *$1: *//p" <<<"$glx" | head -n 1; }
expect_field "OpenGL vendor" "$(glx_field 'OpenGL vendor string')"
expect_field "OpenGL renderer" "$(glx_field 'OpenGL renderer string')"
# The program's context is a compatibility one: glxinfo names its version.
expect_field "OpenGL version" "$(glx_field 'OpenGL version string')"
expect_field "profile" "compatibility (OpenGL $(glx_field 'OpenGL version string' | cut -d' ' -f1))"
expect_field "data folder" "$E2E_WORKDIR/data"
expect_field "settings" "$E2E_WORKDIR/data/init.txt"
grep -qx "  width 640, height 480, colorbit 24, fullscreen no, language Slovak, renderableTexture 256, filterForCubeMap 3" "$out" ||
    e2e_fail "the settings line does not match init.txt: $(grep '^  width' "$out")"
head -n 1 "$out" | grep -qx "embm [0-9][0-9.]*" || e2e_fail "the report does not begin with the version"
grep -q "^limits: *texture [1-9][0-9]*, cube map [1-9]" "$out" || e2e_fail "no limits: $(cat "$out")"
e2e_log "embm --info: $(field 'draws with') on $(field 'OpenGL renderer')"

# The way it draws follows EMBM_GL, and the reason says so.
info EMBM_GL=shaders
expect_field "draws with" "the shader layer"
expect_field "  because" "EMBM_GL asks for it"
info EMBM_GL=core
expect_field "draws with" "the shader layer"
grep -q "^profile: *core" "$out" || e2e_fail "EMBM_GL=core: $(field profile)"
info EMBM_GL=fixed
case $(field "draws with") in "the fixed pipeline"*) ;; *) e2e_fail "EMBM_GL=fixed: $(field 'draws with')" ;; esac
e2e_log "EMBM_GL=shaders, core, fixed: the path and the profile follow"

# From a folder without data/: the report names every folder searched.
empty=$(mktemp -d /tmp/embm-e2e-empty-XXXXXX)
(cd "$empty" && timeout 60 "$EMBM" --info >"$out" 2>/dev/null) || e2e_fail "embm --info without data/ failed"
rmdir "$empty"
grep -q "^data folder: *none found; searched $empty/data, " "$out" || e2e_fail "without data/: $(field 'data folder')"

# No display: status 1, the reason on standard error, nothing on standard output.
(cd "$E2E_WORKDIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$EMBM" --info >"$out" 2>"$E2E_WORKDIR/info.err")
status=$?
[ $status -eq 1 ] || e2e_fail "without a display: status $status, expected 1"
grep -q "^embm --info: no OpenGL context could be made" "$E2E_WORKDIR/info.err" ||
    e2e_fail "without a display, standard error says: $(cat "$E2E_WORKDIR/info.err")"
[ -s "$out" ] && e2e_fail "without a display something was printed: $(cat "$out")"
e2e_log "no display: status 1 and the reason"
