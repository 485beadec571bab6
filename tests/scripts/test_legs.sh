#!/usr/bin/env bash
# scripts/legs with legs of its own: a leg whose build step fails under
# `set -e` ends there (its later steps do not run) and is reported as failed,
# the legs after it still run, the summary has a line per leg, and the status
# is 1; when every leg passes it is 0.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d /tmp/embm-legs-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }

cat >"$work/run" <<'RUN'
set -euo pipefail
source "$1/scripts/legs"
declare -A LEG_TEXT=([early]="the first" [broken]="a build that fails")
leg_early() { echo "early ran"; }
leg_broken() { false; echo "broken went on past its failed build"; }
leg_late() { echo "late ran"; }
leg_tests() { local failed=0; false || failed=1; echo "tests went on"; return $failed; }
shift
embm_run_legs "$@"
echo "after the legs"
RUN

bash "$work/run" "$root" early broken late tests >"$work/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "status $status with failing legs, expected 1"
grep -q "early ran" "$work/out" || fail "the first leg did not run"
grep -q "broken went on" "$work/out" && fail "a leg went on past a failed step"
grep -q "late ran" "$work/out" || fail "the run stopped at the failed leg"
grep -q "tests went on" "$work/out" || fail "a leg's tests did not run past one another"
grep -q "after the legs" "$work/out" && fail "the script went on after failed legs"
grep -q "^== broken: a build that fails$" "$work/out" || fail "the leg's text is not printed as it starts"
summary=$(sed -n '/^== summary$/,$p' "$work/out" | tail -n +2)
for line in "early +passed" "broken +FAILED" "late +passed" "tests +FAILED"; do
    grep -Eq "^  ${line} +[0-9]+ s$" <<<"$summary" || fail "no summary line '$line': $summary"
done
[ "$(wc -l <<<"$summary")" -eq 4 ] || fail "the summary is not one line per leg: $summary"

bash "$work/run" "$root" early late >"$work/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "status $status when every leg passes: $(cat "$work/out")"
grep -q "after the legs" "$work/out" || fail "the script stopped after legs that passed"
exit $failed
