#!/usr/bin/env bash
# The real program on drivers that report an old GL (Mesa told to say 1.4,
# 1.5 or 2.0 through MESA_GL_VERSION_OVERRIDE; its extensions stay): the
# window asks for a context without a profile, so these drivers give one, and
# the program draws the same picture as on the driver's own version. With
# EMBM_GL=fixed the program says which context it got, and that is checked.
# And a driver without GL_ARB_fragment_program draws through the shader layer.
#   old_drivers.sh EMBM COMPARE_PICTURES
set -u
here=$(cd "$(dirname "$0")" && pwd)
EMBM=$1
COMPARE=$2
fail() { echo "OLD DRIVERS FAILURE: $*" >&2; exit 1; }

out=$(mktemp -d /tmp/embm-old-drivers-XXXXXX)
trap 'rm -rf "$out"' EXIT
# Keeps both pictures of a failed comparison, side by side, for a look.
keep() { convert "$1" "$2" +append "/tmp/embm-$3.png" 2>/dev/null && echo "     both, side by side: /tmp/embm-$3.png" >&2; }
SESSION=short bash "$here/session_pictures.sh" "$out/today" "$EMBM" || fail "the driver's own version"

for version in 1.4 1.5 2.0; do
    if [ "$version" = 1.4 ]; then
        MESA_GL_VERSION_OVERRIDE=$version SESSION=short bash "$here/session_pictures.sh" "$out/$version" "$EMBM" ||
            fail "GL $version"
    else
        EMBM_GL=fixed MESA_GL_VERSION_OVERRIDE=$version SESSION=short \
            bash "$here/session_pictures.sh" "$out/$version" "$EMBM" || fail "GL $version"
        grep -q "GL $version, compatibility context" "$out/$version/program.err" ||
            fail "GL $version: the program says $(cat "$out/$version/program.err")"
    fi
    "$COMPARE" "$out/today/phase08.bmp" "$out/$version/phase08.bmp" "GL $version, phase 8" ||
        { keep "$out/today/phase08.bmp" "$out/$version/phase08.bmp" "gl$version"; fail "GL $version's picture"; }
done

# A driver without GL_ARB_fragment_program but with GLSL: the stand-in cannot
# do the bump read there, so only the shader layer can draw phase 8.
MESA_EXTENSION_OVERRIDE=-GL_ARB_fragment_program SESSION=short \
    bash "$here/session_pictures.sh" "$out/no-arb-programs" "$EMBM" || fail "without GL_ARB_fragment_program"
"$COMPARE" "$out/today/phase08.bmp" "$out/no-arb-programs/phase08.bmp" "without GL_ARB_fragment_program, phase 8" ||
    { keep "$out/today/phase08.bmp" "$out/no-arb-programs/phase08.bmp" no-arb-programs;
      fail "the picture without GL_ARB_fragment_program"; }

# The comparison sees a blur of one pixel.
convert "$out/today/phase08.bmp" -blur 0x1 -type TrueColor "BMP3:$out/blurred.bmp" || fail "convert"
if "$COMPARE" "$out/today/phase08.bmp" "$out/blurred.bmp" "a blurred picture (must fail)"; then
    fail "a blurred picture passes the comparison"
fi
echo "ok   GL 1.4, 1.5 and 2.0, and GL without ARB programs, draw the driver's own picture"
