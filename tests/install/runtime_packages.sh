#!/usr/bin/env bash
# cmake/debian-runtime-packages.sh against tools that misbehave as they can
# on a loaded machine or a broken one, put in front of the real ones on PATH:
# an ldd whose output goes on long after the line the script wants (a reader
# that stops early kills it with SIGPIPE), and an ldd and a dpkg-query that
# fail, and a dpkg-query that names other owners than Mesa's GL driver
# package first (a dri folder many packages share). The list must come out
# whole, or the error must name its cause.
#   runtime_packages.sh PROGRAM
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/cmake/debian-runtime-packages.sh"
program=$(realpath "$1")
fakes=$(mktemp -d /tmp/embm-runtime-packages-XXXXXX)
trap 'rm -rf "$fakes"' EXIT
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }

expected=$(bash "$script" "$program") || { echo "the script fails with the real tools" >&2; exit 1; }
grep -qx libsdl2-2.0-0 <<<"$expected" || fail "the real list lacks libsdl2-2.0-0: $expected"
grep -qx libgl1-mesa-dri <<<"$expected" || fail "the real list lacks libgl1-mesa-dri: $expected"

# fake NAME BODY: a command NAME in the fakes folder.
fake() {
    mkdir -p "$fakes/$1.bin"
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$fakes/$1.bin/${1%%.*}"
    chmod +x "$fakes/$1.bin/${1%%.*}"
}
real_ldd=$(command -v ldd)
real_dpkg_query=$(command -v dpkg-query)

# 1. Long outputs: the lines the script wants come first, then a megabyte
# more, far beyond a pipe's buffer.
fake ldd.long "\"$real_ldd\" \"\$@\"; for i in \$(seq 5000); do echo \"	libfiller\$i.so => /nonexistent/libfiller\$i.so (0x0000)\"; done"
fake dpkg-query.long "\"$real_dpkg_query\" \"\$@\" || exit; for i in \$(seq 5000); do echo \"filler\$i: /nonexistent/\$i\"; done"
for run in 1; do
    got=$(PATH="$fakes/ldd.long.bin:$fakes/dpkg-query.long.bin:$PATH" bash "$script" "$program" 2>&1)
    [ "$got" = "$expected" ] || { fail "with long outputs (run $run) the list differs:"$'\n'"$got"; break; }
done

# 2. Tools that fail: the error says which and why.
fake ldd.broken 'echo "ldd: exited with unknown exit code (139)" >&2; exit 1'
got=$(PATH="$fakes/ldd.broken.bin:$PATH" bash "$script" "$program" 2>&1) && fail "a failing ldd passed"
grep -q "ldd $program failed: ldd: exited with unknown exit code (139)" <<<"$got" || fail "the ldd failure is not named: $got"

fake ldd.partial "\"$real_ldd\" \"\$@\" | grep -v libSDL2"
got=$(PATH="$fakes/ldd.partial.bin:$PATH" bash "$script" "$program" 2>&1) && fail "a library ldd does not find passed"
grep -q "libSDL2-2.0.so.0, which $program needs, is not found by ldd" <<<"$got" || fail "the lost library is not named: $got"

fake dpkg-query.none 'exit 1'
got=$(PATH="$fakes/dpkg-query.none.bin:$PATH" bash "$script" "$program" 2>&1) && fail "libraries of no package passed"
grep -q "no Debian package holds /" <<<"$got" || fail "the file without a package is not named: $got"

got=$(bash "$script" /nonexistent/embm 2>&1) && fail "a missing program passed"
grep -q "no program /nonexistent/embm" <<<"$got" || fail "the missing program is not named: $got"

# 3. Mesa's dri folder shared with other packages, as on a machine with a
# browser or a video player: dpkg names mesa-va-drivers first for the folder
# and owns its VA drivers in it. The list keeps the package of the GL driver.
fake dpkg-query.shared "case \"\$2\" in
  */dri|*/dri/) echo \"mesa-va-drivers:amd64, mesa-vdpau-drivers:amd64, libgl1-mesa-dri:amd64: \$2\" ;;
  *_drv_video.so) echo \"mesa-va-drivers:amd64: \$2\" ;;
  *) exec \"$real_dpkg_query\" \"\$@\" ;;
esac"
got=$(PATH="$fakes/dpkg-query.shared.bin:$PATH" bash "$script" "$program" 2>&1)
[ "$got" = "$expected" ] || fail "with the dri folder shared the list differs:"$'\n'"$got"

# 4. What else dpkg-query -S may say for a file: a diversion line, the same
# package for two architectures, and two packages, which cannot be chosen
# between.
for answer in "diversion by libgl1-mesa-dri-wrapper from: FILE|diversion by libgl1-mesa-dri-wrapper to: FILE.real|libgl1-mesa-dri:amd64: FILE" \
              "libgl1-mesa-dri:amd64, libgl1-mesa-dri:i386: FILE" \
              "mesa-va-drivers:amd64, libgl1-mesa-dri:amd64: FILE"; do
    fake dpkg-query.answer "case \"\$2\" in
  */dri/swrast_dri.so) sed \"s|FILE|\$2|g\" <<<'$answer' | tr '|' '\\n' ;;
  *) exec \"$real_dpkg_query\" \"\$@\" ;;
esac"
    got=$(PATH="$fakes/dpkg-query.answer.bin:$PATH" bash "$script" "$program" 2>&1)
    status=$?
    case "$answer" in
    mesa-va-drivers*)
        [ $status -ne 0 ] || fail "two packages for the driver passed: $got"
        grep -q "swrast_dri.so belongs to more than one package.*mesa-va-drivers libgl1-mesa-dri" <<<"$got" ||
            fail "the two packages are not named: $got" ;;
    *)
        [ $status -eq 0 ] && [ "$got" = "$expected" ] || fail "with dpkg-query saying \"$answer\" the list differs:"$'\n'"$got" ;;
    esac
done

[ $failed -eq 0 ] && echo "runtime packages: whole list under long outputs and shared folders, every failure named"
exit $failed
