#!/usr/bin/env bash
# Runs the page's tests in headless Chromium:
#   tests/web/run.sh [BUILD_WEB] [LINUX_EMBM]      (build-web, build/embm)
#   tests/web/run.sh --package embm-VERSION-web.zip
# The second form unpacks the web package, serves its folder and checks that
# the page starts from it (package_starts.mjs).
# BUILD_WEB is the page built by scripts/web; LINUX_EMBM the Linux program
# whose F12 pictures the page's must match (taken here under Xvfb with the
# presses of tests/windows/phase_pictures.sh). puppeteer-core, pinned by
# package-lock.json, is installed into BUILD_WEB/puppeteer (not globally);
# the page is served on 127.0.0.1 at a free port for the run only.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
package=""
if [ "${1:-}" = --package ]; then
  package="$(realpath "$2")"
  build="$root/build-web"
else
  build="$(realpath "${1:-$root/build-web}")"
  linux="$(realpath "${2:-$root/build/embm}")"
  [ -f "$build/embm.wasm" ] || { echo "no page in $build (scripts/web --build-only)" >&2; exit 1; }
  [ -x "$linux" ] || { echo "no Linux program $linux" >&2; exit 1; }
fi

source "$root/scripts/setup"
modules="$build/puppeteer"
embm_puppeteer_modules "$modules"

work="$(mktemp -d /tmp/embm-web-tests.XXXXXX)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

# serve FOLDER: the page's server for this run, its port in $work/port.
serve() {
  python3 "$root/scripts/web-serve.py" "$1" --port-file "$work/port" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  [ -s "$work/port" ] || { echo "the server did not start" >&2; exit 1; }
}

if [ -n "$package" ]; then
  echo "== the web package, unpacked and served: $(basename "$package")"
  unzip -q "$package" -d "$work/unpacked"
  folder="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)"
  serve "$folder"
  EMBM_PUPPETEER_DIR="$modules/node_modules" EMBM_WEB_ADDRESS="http://127.0.0.1:$(cat "$work/port")/" \
  EMBM_WEB_UNPACKED="$work/unpacked" \
    node --test "$here/package_starts.mjs"
  exit
fi

echo "== the Linux build's pictures"
bash "$root/tests/windows/phase_pictures.sh" "$work/linux" "$linux" >"$work/linux.log" 2>&1 ||
  { cat "$work/linux.log" >&2; exit 1; }

serve "$build"

echo "== the page in headless Chromium"
mkdir -p "$build/test-pictures"
# The tests take turns: each drives frames of its own page, and SwiftShader
# shares the cores.
EMBM_PUPPETEER_DIR="$modules/node_modules" \
EMBM_WEB_ADDRESS="http://127.0.0.1:$(cat "$work/port")/" \
EMBM_WEB_REFERENCE="$work/linux" \
EMBM_WEB_OUTPUT="$build/test-pictures" \
EMBM_WEB_BUILD="$build" \
  node --test --test-concurrency=1 "$here"/*_test.mjs
