#!/usr/bin/env bash
# Prints, one a line, the Debian packages a Linux build of the program needs
# at run time: those that hold the libraries it is linked with, and those
# loaded by name: libGL (SDL opens it for the OpenGL context), Mesa's GLX
# vendor library and its drivers.
#   debian-runtime-packages.sh PROGRAM
# Run by `cmake --install` on Linux, which puts the list beside the program.
set -euo pipefail
program=$1

# package_of PATH: the package that installed the file (also through the
# /lib -> /usr/lib merge, which dpkg may know under either name).
package_of() {
    local path=$1 candidate package
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr${path}"; do
        package=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
        if [ -n "$package" ]; then
            echo "$package"
            return 0
        fi
    done
    echo "no Debian package holds $path" >&2
    return 1
}

needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || { echo "$program names no libraries" >&2; exit 1; }
{
    for library in $needed; do
        path=$(ldd "$program" | awk -v l="$library" '$1 == l && $3 ~ /^\// { print $3; exit }')
        [ -n "$path" ] || { echo "$library of $program is not found" >&2; exit 1; }
        package_of "$path" || exit 1
    done
    package_of "$(ls /usr/lib/*-linux-gnu/libGL.so.1 | head -n 1)"
    package_of "$(ls /usr/lib/*-linux-gnu/libGLX_mesa.so.0 | head -n 1)"
    package_of "$(ls -d /usr/lib/*-linux-gnu/dri | head -n 1)"
} | sort -u
