#!/usr/bin/env bash
# The .deb of scripts/package on a fresh minimal Debian 12 root:
#   deb_installs.sh embm_VERSION_ARCH.deb
# `apt-get install ./embm_...deb` in a chroot pulls what the program needs;
# embm then starts from folders without data/ under Xvfb (as root from /tmp,
# as nobody from /, which nobody cannot write), each time showing its window,
# F12 writing a picture that is not dark (into /tmp, then into nobody's home)
# and Escape ending it with 0; `man embm` shows its page and `embm --info`
# its report; `apt-get remove embm` leaves none of its files.
#
# Needs root (chroot, mount) and Debian's archive. The root comes from
# `debootstrap --variant=minbase bookworm` once, kept as a tar file in
# EMBM_MINBASE_CACHE (default /var/cache/embm-minbase, outside the
# repository) with the downloaded packages and apt's indexes, so later runs
# download little; every run unpacks a fresh root from it.
source "$(dirname "$0")/../desktop/lib.sh"
deb=$(realpath "$1") || e2e_fail "no package $1"
[ "$(id -u)" -eq 0 ] || e2e_fail "needs root (chroot and mount)"
command -v debootstrap >/dev/null || e2e_fail "no debootstrap (scripts/setup installs it)"
cache=${EMBM_MINBASE_CACHE:-/var/cache/embm-minbase}
suite=bookworm
mirror=http://deb.debian.org/debian

ROOT=""
# /proc is the only mount, and it goes before the root does: the root is
# removed only when nothing is mounted below it.
deb_cleanup() {
    local status=$?
    if [ -n "$ROOT" ]; then
        mountpoint -q "$ROOT/proc" && umount "$ROOT/proc"
        if grep -q " $ROOT/" /proc/mounts; then
            echo "left $ROOT in place: something is still mounted below it" >&2
        else
            rm -rf "$ROOT"
        fi
    fi
    (exit $status)
    e2e_cleanup
}
trap deb_cleanup EXIT

mkdir -p "$cache/archives" "$cache/lists"
# One run makes the root; others wait for it.
exec 9>"$cache/lock"
flock 9
if [ ! -s "$cache/$suite-minbase.tar" ]; then
    e2e_log "debootstrap --variant=minbase $suite (once, into $cache)"
    scratch=$(mktemp -d /var/tmp/embm-debootstrap-XXXXXX)
    debootstrap --variant=minbase "$suite" "$scratch/root" "$mirror" >"$scratch/log" 2>&1 ||
        { tail -n 20 "$scratch/log" >&2; rm -rf "$scratch"; e2e_fail "debootstrap failed"; }
    tar -C "$scratch/root" -cf "$cache/$suite-minbase.tar.part" . && mv "$cache/$suite-minbase.tar.part" "$cache/$suite-minbase.tar"
    rm -rf "$scratch"
fi
flock -u 9

ROOT=$(mktemp -d /var/tmp/embm-deb-root-XXXXXX)
tar -C "$ROOT" -xf "$cache/$suite-minbase.tar" || e2e_fail "cannot unpack the root"
chmod 755 "$ROOT"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
cp -p "$cache/archives/"*.deb "$ROOT/var/cache/apt/archives/" 2>/dev/null
cp -pr "$cache/lists/." "$ROOT/var/lib/apt/lists/" 2>/dev/null
mount -t proc proc "$ROOT/proc" || e2e_fail "cannot mount /proc in the root"
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }

E2E_WORKDIR=$(mktemp -d /tmp/embm-deb-XXXXXX)
log="$E2E_WORKDIR/apt.log"
cp "$deb" "$ROOT/tmp/"
name=$(basename "$deb")
in_root dpkg-query -W embm >/dev/null 2>&1 && e2e_fail "the fresh root already has embm"
in_root apt-get update -qq >"$log" 2>&1 || { tail "$log" >&2; e2e_fail "apt-get update in the root failed"; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$name" >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; e2e_fail "apt-get install ./$name failed"; }
e2e_log "installed $name and $(grep -c '^Unpacking' "$log") packages in all"
# What this run downloaded serves the next one.
cp -pn "$ROOT/var/cache/apt/archives/"*.deb "$cache/archives/" 2>/dev/null
cp -pr "$ROOT/var/lib/apt/lists/." "$cache/lists/" 2>/dev/null
rm -f "$cache/lists/lock"

[ "$(in_root sh -c 'command -v embm')" = /usr/bin/embm ] || e2e_fail "embm is not on PATH"
in_root embm --version | grep -qx "embm [0-9.]*" || e2e_fail "embm --version: $(in_root embm --version 2>&1)"
files=$(in_root dpkg-query -L embm) || e2e_fail "dpkg knows no files of embm"

# The manual page, read with man as a user of the fresh root would (man-db
# is not in a minimal root: installed for the check).
in_root apt-get install -y -q --no-install-recommends man-db >>"$log" 2>&1 ||
    { tail "$log" >&2; e2e_fail "apt-get install man-db in the root failed"; }
in_root env MANWIDTH=80 man -P cat embm >"$E2E_WORKDIR/man.txt" 2>&1 || e2e_fail "man embm: $(cat "$E2E_WORKDIR/man.txt")"
grep -q "^EMBM(6)" "$E2E_WORKDIR/man.txt" && grep -q -- "--info" "$E2E_WORKDIR/man.txt" ||
    e2e_fail "man embm shows no page of embm: $(head -n 5 "$E2E_WORKDIR/man.txt")"
e2e_log "man embm: the manual page of section 6"

e2e_start_xvfb 1024x768x24
# embm --info from the package: the installed data folder and a driver.
chroot "$ROOT" env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" sh -c 'cd / && exec timeout 60 embm --info' \
    >"$E2E_WORKDIR/info.txt" 2>"$E2E_WORKDIR/info.err" || e2e_fail "embm --info in the root: $(cat "$E2E_WORKDIR/info.err")"
grep -qx "data folder: */usr/share/embm/data" "$E2E_WORKDIR/info.txt" || e2e_fail "embm --info: $(cat "$E2E_WORKDIR/info.txt")"
grep -q "^OpenGL renderer: *[^ ]" "$E2E_WORKDIR/info.txt" && grep -q "^draws with: *the " "$E2E_WORKDIR/info.txt" ||
    e2e_fail "embm --info names no renderer or path: $(cat "$E2E_WORKDIR/info.txt")"
e2e_log "embm --info: $(sed -n 's/^OpenGL renderer: *//p' "$E2E_WORKDIR/info.txt"), $(sed -n 's/^draws with: *//p' "$E2E_WORKDIR/info.txt")"

# run_from USER FOLDER HOME PICTURE: embm started as USER in FOLDER, F12, Escape.
run_from() {
    local user=$1 folder=$2 home=$3 picture=$4
    mkdir -p "$ROOT$home"
    chown "$user" "$ROOT$home"
    E2E_RUN_FOLDER=/
    rm -f "$E2E_WORKDIR/program.status"  # the previous run's
    e2e_start_program /usr/sbin/chroot --userspec="$user" "$ROOT" env -i PATH=/usr/bin:/bin HOME="$home" \
        DISPLAY="$DISPLAY" sh -c "cd '$folder' && exec embm"
    local window
    window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
    e2e_focus "$window"
    shot() { [ -s "$ROOT$picture" ]; }
    e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no $picture (as $user from $folder)"
    e2e_wait_picture "$ROOT$picture"
    e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
    e2e_expect_exit 0
    local mean
    mean=$(convert "$ROOT$picture" -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || e2e_fail "$picture is dark (mean $mean)"
    e2e_log "as $user from $folder: window, $picture (mean $mean), Escape 0"
}
run_from 0:0 /tmp /root /tmp/screen000.bmp
run_from 65534:65534 / /tmp/nobody /tmp/nobody/screen000.bmp
grep -qF "saved as /tmp/nobody/screen000.bmp" "$E2E_WORKDIR/program.err" ||
    e2e_fail "standard error does not say where nobody's picture went"

in_root apt-get remove -y -q embm >>"$log" 2>&1 || { tail "$log" >&2; e2e_fail "apt-get remove embm failed"; }
in_root dpkg-query -W -f='${Status}\n' embm 2>/dev/null | grep -q ' installed$' && e2e_fail "embm is still installed"
left=()
while read -r path; do
    [ -n "$path" ] || continue
    # Directories that other packages share (/usr/share/icons/...) may stay.
    if [ -d "$ROOT$path" ] && [ ! -L "$ROOT$path" ]; then
        case $path in *embm*) left+=("$path") ;; esac
    elif [ -e "$ROOT$path" ] || [ -L "$ROOT$path" ]; then
        left+=("$path")
    fi
done <<<"$files"
[ ${#left[@]} -eq 0 ] || e2e_fail "apt-get remove left ${left[*]}"
stray=$(find "$ROOT" -xdev -mindepth 1 -name '*embm*' -not -path "$ROOT/tmp/*" -not -path "$ROOT/var/cache/apt/*" \
    -not -path "$ROOT/var/lib/dpkg/*" -not -path "$ROOT/var/log/*" -not -path "$ROOT/proc/*" 2>/dev/null)
[ -z "$stray" ] || e2e_fail "after apt-get remove: $stray"
e2e_log "$name: installed with its dependencies on a fresh $suite, started from / and /tmp, removed without a trace"
