#!/usr/bin/env bash
# Prints, one a line, the Debian packages a Linux build of the program needs
# at run time: those that hold the libraries it is linked with, and those
# loaded by name: libGL (SDL opens it for the OpenGL context), Mesa's GLX
# vendor library and its drivers.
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

# package_of PATH: the package that installed the file (also through the
# /lib -> /usr/lib merge, which dpkg may know under either name).
package_of() {
    local path=$1 candidate found
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr${path}"; do
        found=$(dpkg-query -S "$candidate" 2>/dev/null) || continue
        found=${found%%$'\n'*}
        echo "${found%%:*}"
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
packages+=("$(package_of "$(first_match '/usr/lib/*-linux-gnu/dri')")")
printf '%s\n' "${packages[@]}" | sort -u
