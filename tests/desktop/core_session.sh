#!/usr/bin/env bash
# The real program forced onto a core-profile context (EMBM_GL=core), where
# only the shader layer draws, plays the whole scripted session of
# session_pictures.sh (every phase, F11, M, F1 there and back, Escape) and
# every picture matches the same session on the fixed pipeline
# (EMBM_GL=fixed). The program must say that it got a core context and drew
# with the layer; and the pictures of neighbouring phases must differ, so
# that the comparison can fail.
#   core_session.sh EMBM COMPARE_PICTURES [KIND]     (KIND: core, the default, or es)
set -u
here=$(cd "$(dirname "$0")" && pwd)
EMBM=$1
COMPARE=$2
KIND=${3:-core}
fail() { echo "CORE SESSION FAILURE: $*" >&2; exit 1; }
seams=()
case $KIND in
core) said="core context" ;;
es) said="ES context" seams=(--seams) ;;  # see compare_pictures.cpp
*) fail "no kind $KIND" ;;
esac

out=$(mktemp -d /tmp/embm-core-session-XXXXXX)
trap 'rm -rf "$out"' EXIT
# Keeps both pictures of a failed comparison, side by side, for a look.
keep() { convert "$1" "$2" +append "/tmp/embm-$3.png" 2>/dev/null && echo "     both, side by side: /tmp/embm-$3.png" >&2; }
EMBM_GL=fixed bash "$here/session_pictures.sh" "$out/fixed" "$EMBM" || fail "the session on the fixed pipeline"
EMBM_GL=$KIND bash "$here/session_pictures.sh" "$out/$KIND" "$EMBM" || fail "the session with EMBM_GL=$KIND"
grep -q "$said, .*drawing with the shader layer" "$out/$KIND/program.err" ||
    fail "EMBM_GL=$KIND: the program says $(cat "$out/$KIND/program.err")"
[ "$(grep -c "drawing with the shader layer" "$out/$KIND/program.err")" -ge 3 ] ||
    fail "EMBM_GL=$KIND: not every context of the session (F1 makes two more) drew with the layer"

status=0
for picture in "$out/fixed"/*.bmp; do
    name=$(basename "$picture")
    "$COMPARE" "${seams[@]}" "$picture" "$out/$KIND/$name" "$name on $KIND" ||
        { keep "$picture" "$out/$KIND/$name" "$KIND-${name%.bmp}"; status=1; }
done
for pair in "03 04" "04 05" "06 07" "09 10"; do
    set -- $pair
    if "$COMPARE" "$out/fixed/phase$1.bmp" "$out/fixed/phase$2.bmp" "phases $1 and $2 (must differ)" >/dev/null; then
        fail "phases $1 and $2 pass as the same picture"
    fi
done
"$COMPARE" "$out/fixed/phase08.bmp" "$out/fixed/bumpier.bmp" "M (must differ)" >/dev/null &&
    fail "M changed nothing"
[ $status = 0 ] || fail "pictures differ"
echo "ok   the session on a $KIND context shows what the fixed pipeline shows"
