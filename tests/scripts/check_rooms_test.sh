#!/usr/bin/env bash
# scripts/check-rooms against a copy of the tree with one fault planted at a
# time: each plant must make it fail and name the fault; the copy as it is
# must pass. The tree itself is never changed.
#   check_rooms_test.sh [TREE]
set -euo pipefail
tree="$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}")"
scratch="$(mktemp -d /tmp/embm-check-rooms.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# A fresh copy of what the check reads.
fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/cmake" "$scratch/tree/docs" "$scratch/tree/scripts"
  local room
  for room in $(sed -n 's/^set(EMBM_ROOMS \(.*\))$/\1/p' "$tree/cmake/rooms.cmake"); do
    cp -a "$tree/$room" "$scratch/tree/$room"
  done
  cp "$tree/cmake/rooms.cmake" "$scratch/tree/cmake/"
  cp "$tree/docs/architecture.md" "$scratch/tree/docs/"
  cp "$tree/scripts/check-rooms" "$scratch/tree/scripts/"
}

run_check() {
  python3 "$scratch/tree/scripts/check-rooms" "$scratch/tree" >"$scratch/out" 2>&1
}

fresh_copy
if run_check; then
  echo "ok: the copy as it is passes"
else
  echo "FAIL: the unchanged copy fails:"; cat "$scratch/out"; failures=$((failures + 1))
fi

# expect_fault <what> <expected text in the output> <command that plants it...>
expect_fault() {
  local what="$1" expected="$2"
  shift 2
  fresh_copy
  (cd "$scratch/tree" && "$@")
  if run_check; then
    echo "FAIL: $what: the check passed"; failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$scratch/out"; then
    echo "FAIL: $what: no \"$expected\" in:"; cat "$scratch/out"; failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

append() {
  [ -f "$1" ] || { echo "no $1 to plant into" >&2; return 1; }
  printf '%s\n' "$2" >>"$1"
}

expect_fault "the GL loader including the Scene" \
  'platform/gl/gl_loader.cpp:' append platform/gl/gl_loader.cpp '#include "scene/scene.h"'
expect_fault "a header of math/ including platform/" \
  'math/matrix4.h:' append math/matrix4.h '#include "platform/win32.h"'
expect_fault "texture/ including the camera in angle brackets" \
  'texture/texture_upload.h:' append texture/texture_upload.h '#  include <camera/camera.h>'
expect_fault "geometry/ reaching the Scene through .." \
  'includes ../scene/scene.h' append geometry/sphere.cpp '#include "../scene/scene.h"'
expect_fault "state/ including the tests' support" \
  'includes tests/support/offscreen_gl.h' append state/settings.cpp '#include "tests/support/offscreen_gl.h"'
expect_fault "font/ including image/, which only texture/ below it may" \
  'font/font.cpp:' append font/font.cpp '#include "image/image.h"'
expect_fault "the web back-end including the shell" \
  'platform/web/web_main.cpp:' append platform/web/web_main.cpp '#include "shell/scene_calls.h"'
expect_fault "an edge of the table pointing up" \
  'platform may include scene, which is not a room below it' \
  sed -i 's/^set(EMBM_ROOM_platform_INCLUDES math)/set(EMBM_ROOM_platform_INCLUDES math scene)/' cmake/rooms.cmake
expect_fault "an exception whose file is gone" \
  'the exception platform/web/gone.cpp is gone' \
  sed -i 's|^set(EMBM_ROOM_EXCEPTIONS)|set(EMBM_ROOM_EXCEPTIONS platform/web/gone.cpp)|' cmake/rooms.cmake
expect_fault "the docs' table allowing a room the list does not" \
  'camera/ may include' sed -i 's/^\(| `camera\/` .*| \)state, platform, math |$/\1state, platform, math, texture |/' docs/architecture.md
expect_fault "the docs' table in another order" \
  'the room table lists' sed -i '/^| `math\/` |/d' docs/architecture.md
expect_fault "a file of platform/ the map does not name" \
  'names no platform/gl/gl_unnamed_layer.cpp' touch platform/gl/gl_unnamed_layer.cpp

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
