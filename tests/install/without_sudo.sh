#!/usr/bin/env bash
# scripts/run started by a user who is not root on a machine without sudo,
# with packages missing (a dpkg-query in front of the real one says none is
# installed): it stops before building, with status 1, and says which
# packages to install as root and how, rather than "sudo: command not found";
# the packages named are those of building and running alone.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d /tmp/embm-without-sudo-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod 755 "$work/bin/dpkg-query"
# PATH without sudo: only the fake and the system's own folders, none of
# which holds sudo here (the test says so if one does).
path="$work/bin:/usr/bin:/bin"
PATH=$path command -v sudo >/dev/null && { echo "this machine has sudo on $path; the case cannot be made" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$path" HOME="$work")
else
    run=(env -i PATH="$path" HOME="$work")
fi
# The scripts run from a copy that the other user can read: a clone in a
# folder only root may enter (root's home, 0700) is out of its reach.
mkdir -p "$work/tree/scripts"
cp "$root/scripts/run" "$root/scripts/setup" "$work/tree/scripts/"
chmod -R a+rX "$work/tree"
"${run[@]}" bash "$work/tree/scripts/run" >"$work/out" 2>"$work/err"
status=$?
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }
[ $status -eq 1 ] || fail "status $status, expected 1"
grep -q "command not found" "$work/err" && fail "it still tries sudo: $(cat "$work/err")"
grep -q "^These Debian packages are missing: cmake " "$work/err" || fail "it does not name the packages: $(cat "$work/err")"
grep -qF "su -c 'apt-get install --no-install-recommends cmake " "$work/err" || fail "it does not say how to install them"
grep -q "run this command again" "$work/err" || fail "it does not say what to do next"
# Only what building and running need: none of the tests' tools.
missing=$(sed -n 's/^These Debian packages are missing: //p' "$work/err")
for package in libsdl2-dev libjpeg-dev g++; do
    grep -qw -- "$package" <<<"$missing" || fail "it does not ask for $package, which the build needs"
done
for package in clang libgtest-dev libbenchmark-dev xvfb imagemagick debootstrap openbox lintian; do
    grep -qw -- "$package" <<<"$missing" && fail "it asks for $package, which only the tests need"
done
[ $failed -eq 0 ] && echo "scripts/run without root and sudo: says what to install and how, status 1"
exit $failed
