#!/usr/bin/env bash
# The Windows build under Wine shows what the Linux build of the same commit
# shows: both take F12 pictures of the same phases after the same presses
# (phase_pictures.sh), and every pair must agree within a small root mean
# square difference (ImageMagick's compare). The check must be able to fail:
# the Linux pictures of different phases must differ by far more than the
# tolerance, and none may be dark.
# With EMBM_WINDOWS_GL set, the Windows build runs with EMBM_GL set to it
# (the Linux build with EMBM_GL=fixed), and must say that the shader layer
# drew.
#   same_pictures.sh LINUX_EMBM WINE_SH EMBM_EXE
set -u
here=$(cd "$(dirname "$0")" && pwd)
LINUX=$1
shift
TOLERANCE=${EMBM_PICTURE_TOLERANCE:-0.004}   # normalised RMSE, about one level in 256
PHASES="01 03 04 08 11"

fail() { echo "SAME PICTURES FAILURE: $*" >&2; exit 1; }
[ -x "$LINUX" ] || fail "no Linux program '$LINUX' (configure with -DEMBM_LINUX_PROGRAM=build/embm)"

pictures=$(mktemp -d /tmp/embm-same-pictures-XXXXXX)
trap 'rm -rf "$pictures"' EXIT
if [ -n "${EMBM_WINDOWS_GL:-}" ]; then
    EMBM_GL=fixed bash "$here/phase_pictures.sh" "$pictures/linux" "$LINUX" || fail "the Linux build's pictures"
    EMBM_GL=$EMBM_WINDOWS_GL bash "$here/phase_pictures.sh" "$pictures/windows" "$@" ||
        fail "the Windows build's pictures with EMBM_GL=$EMBM_WINDOWS_GL"
    grep -q "drawing with the shader layer" "$pictures/windows/program.err" ||
        fail "EMBM_GL=$EMBM_WINDOWS_GL: the Windows build says $(cat "$pictures/windows/program.err")"
    echo "ok   $(head -n 1 "$pictures/windows/program.err")"
else
    bash "$here/phase_pictures.sh" "$pictures/linux" "$LINUX" || fail "the Linux build's pictures"
    bash "$here/phase_pictures.sh" "$pictures/windows" "$@" || fail "the Windows build's pictures"
fi

# Normalised root mean square difference of two pictures.
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

status=0
for phase in $PHASES; do
    linux="$pictures/linux/phase$phase.bmp"
    windows="$pictures/windows/phase$phase.bmp"
    mean=$(convert "$linux" -format '%[fx:mean]' info:)
    above "$mean" 0.05 || fail "phase $phase: the Linux picture is dark (mean $mean)"
    difference=$(rmse "$linux" "$windows")
    [ -n "$difference" ] || fail "phase $phase: compare could not read the pictures"
    if above "$difference" "$TOLERANCE"; then
        echo "FAIL phase $phase: Windows differs from Linux by $difference (tolerance $TOLERANCE)" >&2
        convert "$linux" "$windows" +append "/tmp/embm-same-pictures-phase$phase.png" 2>/dev/null &&
            echo "     both, side by side: /tmp/embm-same-pictures-phase$phase.png" >&2
        status=1
    else
        echo "ok   phase $phase: Windows differs from Linux by $difference"
    fi
done

# Neighbouring phases look different, so equal pictures are no accident.
for pair in "03 04" "04 08" "08 11" "01 03"; do
    set -- $pair
    apart=$(rmse "$pictures/linux/phase$1.bmp" "$pictures/linux/phase$2.bmp")
    above "$apart" "$(awk -v t="$TOLERANCE" 'BEGIN { print 10 * t }')" ||
        fail "phases $1 and $2 of the Linux build differ by only $apart"
done
exit $status
