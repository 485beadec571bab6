#!/usr/bin/env bash
# scripts/debian-source run twice at once, as two builds on one machine do:
# both get the libjpeg-turbo source package, and apt's own configuration
# and indexes (/etc/apt, /var/lib/apt/lists) are as they were, file for file.
# Needs Debian's archive.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d /tmp/embm-debian-source-XXXXXX)
trap 'rm -rf "$work"' EXIT
snapshot() { find /etc/apt /var/lib/apt/lists -xdev -printf '%p %s %T@\n' 2>/dev/null | sort; }
before=$(snapshot)
"$root/scripts/debian-source" libjpeg-turbo "$work/one" >"$work/one.log" 2>&1 &
first=$!
"$root/scripts/debian-source" libjpeg-turbo "$work/two" >"$work/two.log" 2>&1 &
second=$!
failed=0
wait $first || { echo "FAILURE: the first run failed:"; cat "$work/one.log"; failed=1; } >&2
wait $second || { echo "FAILURE: the second run failed:"; cat "$work/two.log"; failed=1; } >&2
for run in one two; do
    ls "$work/$run"/libjpeg-turbo_*.dsc "$work/$run"/libjpeg-turbo_*.orig.tar.* >/dev/null 2>&1 ||
        { echo "FAILURE: run $run has no source package: $(ls -A "$work/$run")" >&2; failed=1; }
    [ -z "$(ls -A "$work/$run" | grep '^\.apt')" ] || { echo "FAILURE: run $run left its apt folder" >&2; failed=1; }
done
after=$(snapshot)
[ "$before" = "$after" ] || { echo "FAILURE: apt's files changed:"; diff <(echo "$before") <(echo "$after"); failed=1; } >&2
[ $failed -eq 0 ] && echo "debian-source: two runs at once, both fetched, apt's files untouched"
exit $failed
