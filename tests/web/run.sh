#!/usr/bin/env bash
# Runs the page's tests in headless Chromium and in Firefox ESR:
#   tests/web/run.sh [BUILD_WEB] [LINUX_EMBM]      (build-web, build/embm)
#   tests/web/run.sh --package embm-VERSION-web.zip
# The second form unpacks the web package, serves its folder and checks that
# the page starts from it (package_starts.mjs).
# Every test runs once per browser of EMBM_WEB_BROWSERS ("chromium firefox"
# unless set; page.mjs reads the one in EMBM_BROWSER). Firefox (Debian's
# firefox-esr over WebDriver BiDi) has no WebGL without an X display: it
# runs on an Xvfb of its own, on a free display number (tests/desktop/lib.sh).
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
browsers="${EMBM_WEB_BROWSERS:-chromium firefox}"
modules="$build/puppeteer"
embm_puppeteer_modules "$modules"

work="$(mktemp -d /tmp/embm-web-tests.XXXXXX)"
# The browsers' profiles and the tests' download folders go in here too.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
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

# in_browser BROWSER command...: the command with EMBM_BROWSER set, for
# Firefox on an Xvfb of its own that ends with it.
in_browser() {
  local browser="$1"
  shift
  if [ "$browser" = firefox ]; then
    (
      source "$root/tests/desktop/lib.sh"
      e2e_start_xvfb 1280x1024x24
      EMBM_BROWSER=firefox "$@"
    )
  else
    EMBM_BROWSER="$browser" "$@"
  fi
}

status=0
if [ -n "$package" ]; then
  echo "== the web package, unpacked and served: $(basename "$package")"
  unzip -q "$package" -d "$work/unpacked"
  folder="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)"
  serve "$folder"
  for browser in $browsers; do
    echo "== in $browser"
    EMBM_PUPPETEER_DIR="$modules/node_modules" EMBM_WEB_ADDRESS="http://127.0.0.1:$(cat "$work/port")/" \
    EMBM_WEB_UNPACKED="$work/unpacked" \
      in_browser "$browser" node --test "$here/package_starts.mjs" || status=1
  done
  exit $status
fi

echo "== the Linux build's pictures"
bash "$root/tests/windows/phase_pictures.sh" "$work/linux" "$linux" >"$work/linux.log" 2>&1 ||
  { cat "$work/linux.log" >&2; exit 1; }

serve "$build"

# EMBM_WEB_TESTS="touch fit" runs only touch_test.mjs and fit_test.mjs.
tests=()
for name in ${EMBM_WEB_TESTS:-}; do tests+=("$here/${name}_test.mjs"); done
[ ${#tests[@]} -gt 0 ] || tests=("$here"/*_test.mjs)

# The tests take turns: each drives frames of its own page, and the
# browsers' software renderers (SwiftShader, llvmpipe) share the cores.
for browser in $browsers; do
  echo "== the page in $browser"
  start=$SECONDS
  mkdir -p "$build/test-pictures/$browser"
  EMBM_PUPPETEER_DIR="$modules/node_modules" \
  EMBM_WEB_ADDRESS="http://127.0.0.1:$(cat "$work/port")/" \
  EMBM_WEB_REFERENCE="$work/linux" \
  EMBM_WEB_OUTPUT="$build/test-pictures/$browser" \
  EMBM_WEB_BUILD="$build" \
    in_browser "$browser" node --test --test-concurrency=1 "${tests[@]}" || status=1
  echo "$browser: $((SECONDS - start)) s"
done
exit $status
