#!/usr/bin/env bash
# lintian on the .deb, pedantic and with its informational remarks: nothing
# may remain but what packaging/lintian-overrides explains (each override
# there under a comment saying why). Then the same package's files against
# their own checkers: the AppStream metainfo (appstreamcli), the desktop
# entry (desktop-file-validate), the manual page (man --warnings), and the
# program's hardening as the ELF file shows it (BIND_NOW and full RELRO, the
# stack protector and FORTIFY_SOURCE's checked functions).
#   lintian.sh embm_VERSION_ARCH.deb
set -u
deb=$(realpath "$1") || { echo "FAILURE: no package $1" >&2; exit 1; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }
for tool in lintian appstreamcli desktop-file-validate man readelf dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "FAILURE: no $tool (scripts/setup installs it)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/embm-lintian-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Every override stands under a comment of its own paragraph.
awk '/^#/ { explained = 1; next } /^$/ { explained = 0; next }
     !explained { print "unexplained override: " $0; bad = 1 } END { exit bad }' \
    "$root/packaging/lintian-overrides" || fail "packaging/lintian-overrides has overrides without a reason"

# lintian says "running with root privileges is not recommended" as root.
timeout 600 lintian --pedantic --display-info "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v "running with root privileges is not recommended" "$work/lintian.txt" >"$work/remarks.txt"
[ $status -eq 0 ] || fail "lintian ended with $status"
if [ -s "$work/remarks.txt" ]; then
    fail "lintian remarks that packaging/lintian-overrides does not explain:"
    cat "$work/remarks.txt" >&2
fi

dpkg-deb -x "$deb" "$work/root" || { fail "dpkg-deb cannot unpack $deb"; exit 1; }
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo in usr/share/metainfo"
[ -f "${metainfo[0]}" ] && { appstreamcli validate --no-net --pedantic "${metainfo[0]}" >"$work/appstream.txt" 2>&1 ||
    { fail "appstreamcli refuses the metainfo:"; cat "$work/appstream.txt" >&2; }; }
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')\"" "${metainfo[0]}" ||
    fail "the metainfo's release is not the package's version"
desktop-file-validate "$work/root/usr/share/applications/embm.desktop" || fail "desktop-file-validate refuses the entry"
[ "$(grep -c '^Categories=' "$work/root/usr/share/applications/embm.desktop")" = 1 ] || fail "not one Categories line"
MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man6/embm.6.gz" >/dev/null 2>"$work/man.err" ||
    fail "man cannot show usr/share/man/man6/embm.6.gz"
[ -s "$work/man.err" ] && fail "man warns: $(cat "$work/man.err")"

program="$work/root/usr/bin/embm"
readelf -d "$program" | grep -q "(FLAGS).*BIND_NOW" || fail "the program is not linked with BIND_NOW"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
symbols=$(readelf --dyn-syms -W "$program")
grep -q "__stack_chk_fail" <<<"$symbols" || fail "the program has no stack protector"
grep -qE "__[a-z]+_chk@" <<<"$symbols" || fail "the program calls no FORTIFY_SOURCE checked function"

[ $failed -eq 0 ] && echo "lintian: $(basename "$deb") clean (overrides explained), metainfo, desktop entry, manual page and hardening checked"
exit $failed
