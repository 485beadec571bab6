#!/usr/bin/env bash
# Prints, one a line, the Debian packages a Linux build of the program needs
# at run time: those that hold the libraries it is linked with, and those
# loaded by name: libGL (SDL opens it for the OpenGL context), Mesa's GLX
# vendor library and its software driver (swrast_dri.so: llvmpipe, what runs
# without a GPU; its package holds the hardware drivers too). The driver
# file, not the dri folder: many packages own the folder (mesa-va-drivers,
# mesa-vdpau-drivers...) and dpkg may name any of them first.
#   debian-runtime-packages.sh PROGRAM
# Run by `cmake --install` (folder layout), which puts the list beside the
# program, and by CPack for the .deb's dependencies. Each tool runs once and
# its whole output is read (no pipe that stops reading early), and every
# failure says which tool failed on what, and why.
set -euo pipefail

fail() {
    echo "debian-runtime-packages.sh: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: debian-runtime-packages.sh PROGRAM"
program=$1
[ -f "$program" ] || fail "no program $program"

# owners PATH: the packages dpkg-query -S (on stdin) names for exactly PATH,
# one a line, without their architecture ("libgl1-mesa-dri:amd64,
# libgl1-mesa-dri:i386: PATH"); diversion lines are not owners.
owners() {
    awk -v path="$1" '
        /^diversion by / { next }
        {
            tail = ": " path
            if (substr($0, length($0) - length(tail) + 1) != tail) next
            n = split(substr($0, 1, length($0) - length(tail)), names, ", ")
            for (i = 1; i <= n; i++) { sub(/:.*/, "", names[i]); if (!(names[i] in seen)) { seen[names[i]] = 1; print names[i] } }
        }'
}

# package_of PATH: the package that installed the file (also through the
# /lib -> /usr/lib merge, which dpkg may know under either name).
package_of() {
    local path=$1 candidate found
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr${path}"; do
        found=$(dpkg-query -S "$candidate" 2>/dev/null) || continue
        found=$(owners "$candidate" <<<"$found")
        [ -n "$found" ] || continue
        [ "$(wc -l <<<"$found")" -eq 1 ] ||
            fail "$path belongs to more than one package, which does not say which one the program needs: $(echo $found)"
        echo "$found"
        return 0
    done
    fail "no Debian package holds $path (dpkg-query -S knows none of its names)"
}

# first_match PATTERN: the first file the glob finds.
first_match() {
    local matches=()
    shopt -s nullglob
    matches=($1)
    shopt -u nullglob
    [ ${#matches[@]} -gt 0 ] || fail "nothing matches $1 (is Mesa's OpenGL installed?)"
    echo "${matches[0]}"
}

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
headers=$(objdump -p "$program" 2>"$errors") || fail "objdump -p $program failed: $(cat "$errors")"
libraries=$(ldd "$program" 2>"$errors") || fail "ldd $program failed: $(cat "$errors")"
needed=$(awk '$1 == "NEEDED" { print $2 }' <<<"$headers")
[ -n "$needed" ] || fail "$program names no libraries (objdump -p shows no NEEDED entry)"

packages=()
for library in $needed; do
    path=$(awk -v l="$library" '$1 == l && $3 ~ /^\// && !found { print $3; found = 1 }' <<<"$libraries")
    [ -n "$path" ] || fail "$library, which $program needs, is not found by ldd: $(grep -F "$library" <<<"$libraries" || echo "not listed")"
    packages+=("$(package_of "$path")")
done
packages+=("$(package_of "$(first_match '/usr/lib/*-linux-gnu/libGL.so.1')")")
packages+=("$(package_of "$(first_match '/usr/lib/*-linux-gnu/libGLX_mesa.so.0')")")
packages+=("$(package_of "$(first_match '/usr/lib/*-linux-gnu/dri/swrast_dri.so')")")
printf '%s\n' "${packages[@]}" | sort -u
