#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's source package with the fuzzing (and
# sanitizer) flags, so that the JPEG fuzz target sees the decoder's branches
# and the sanitizers its memory:
#   build_instrumented.sh PREFIX C_COMPILER "C FLAGS"
# PREFIX receives lib/libjpeg.a, include/ and a file `flags` with the flags
# used; run again with the same flags it does nothing. The source package is
# kept next to PREFIX (PREFIX-source), so a rebuild needs no download.
#
# The source comes from Debian's archive through scripts/debian-source, as
# scripts/cross-windows gets it, which leaves apt's own configuration and
# indexes as they were. EMBM_LIBJPEG_TARBALL names an upstream
# tarball to use instead (a machine without the archive). Any failure ends the
# script with a non-zero status and says why: the fuzz build is never made
# quietly against the uninstrumented library.
#
# Only the static library is built, from its C code (no SIMD: the assembly
# would carry no coverage and needs nasm).
set -euo pipefail
prefix=$1
cc=$2
cflags=$3
source_dir="$prefix-source"

if [ -f "$prefix/lib/libjpeg.a" ] && [ "$(cat "$prefix/flags" 2>/dev/null)" = "$cc $cflags" ]; then
    exit 0
fi

scratch=""
cleanup() {
    [ -n "$scratch" ] && rm -rf "$scratch"
    return 0
}
trap cleanup EXIT

fetch_source() { "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../scripts/debian-source" libjpeg-turbo "$1"; }

tarball="${EMBM_LIBJPEG_TARBALL:-}"
if [ -z "$tarball" ]; then
    tarball="$(ls "$source_dir"/libjpeg-turbo_*.orig.tar.* 2>/dev/null | head -n 1 || true)"
fi
if [ -z "$tarball" ]; then
    echo "== fetching the libjpeg-turbo source package"
    mkdir -p "$source_dir"
    if ! fetch_source "$source_dir"; then
        echo "ERROR: could not get the libjpeg-turbo source package (apt-get source libjpeg-turbo);" >&2
        echo "       set EMBM_LIBJPEG_TARBALL to an upstream tarball, or build without EMBM_FUZZ" >&2
        exit 1
    fi
    tarball="$(ls "$source_dir"/libjpeg-turbo_*.orig.tar.* | head -n 1)"
fi
[ -f "$tarball" ] || { echo "ERROR: no libjpeg-turbo tarball at $tarball" >&2; exit 1; }

echo "== building instrumented libjpeg-turbo from $(basename "$tarball")"
scratch="$(mktemp -d /tmp/embm-fuzz-libjpeg.XXXXXX)"
mkdir "$scratch/src"
tar -xf "$tarball" -C "$scratch/src" --strip-components=1
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -Wno-dev \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$cflags" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
cmake --build "$scratch/build" --target jpeg-static -j "$jobs" >/dev/null

rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include"
cp "$scratch/build/libjpeg.a" "$prefix/lib/"
cp "$scratch/build/jconfig.h" "$scratch/src/jpeglib.h" "$scratch/src/jmorecfg.h" "$scratch/src/jerror.h" \
    "$prefix/include/"
printf '%s\n' "$cc $cflags" >"$prefix/flags"
echo "== instrumented libjpeg-turbo in $prefix"
