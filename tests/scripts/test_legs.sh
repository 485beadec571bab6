#!/usr/bin/env bash
# scripts/legs with legs of its own: a leg whose build step fails under
# `set -e` ends there (its later steps do not run) and is reported as failed,
# the legs after it still run, the summary has a line per leg, and the status
# is 1; when every leg passes it is 0. A leg that outlives its bound is
# ended with the processes it started and reported as failed.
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
leg_hangs() { bash -c 'echo $$ >"$0"; exec sleep 300' "$HANG_PID_FILE"; echo "hangs went on"; }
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
# A leg that hangs: ended at its bound, its process gone, the legs after it run.
export HANG_PID_FILE="$work/hang.pid"
start=$SECONDS
EMBM_LEG_SECONDS=2 timeout 120 bash "$work/run" "$root" hangs late >"$work/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "status $status with a leg past its bound, expected 1: $(cat "$work/out")"
[ $((SECONDS - start)) -lt 100 ] || fail "the hanging leg was not ended at its bound"
grep -q "== hangs: still running after its bound of 2 s; ended" "$work/out" || fail "no line for the leg past its bound"
grep -Eq "^  hangs +FAILED" "$work/out" || fail "the leg past its bound is not reported as failed"
grep -q "late ran" "$work/out" || fail "the legs after the hanging one did not run"
grep -q "hangs went on" "$work/out" && fail "the hanging leg went on after it was ended"
# Ended means gone or a zombie waiting for a parent that does not reap.
alive() { [ -r "/proc/$1/stat" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat")" != Z ]; }
if [ -s "$HANG_PID_FILE" ] && alive "$(cat "$HANG_PID_FILE")"; then
    fail "the hanging leg's process is still there"
    kill "$(cat "$HANG_PID_FILE")"
fi
exit $failed
