#!/usr/bin/env bash
# A package of scripts/package, unpacked into an empty folder, holds one
# folder with the program, data/, the README and the licence (the Linux one
# also debian-packages.txt), and the program, started from the folder above
# it (which has no data/), finds data/ beside itself and shows a picture: F12
# writes an 800 x 600 BMP into the start folder that is not dark, and Escape
# ends it with exit status 0. The Windows package runs under Wine.
#   package_starts.sh embm-VERSION-windows-x64.zip | embm-VERSION-linux-ARCH.tar.gz
source "$(dirname "$0")/../desktop/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
archive=$(realpath "$1") || e2e_fail "no package $1"

E2E_WORKDIR=$(mktemp -d /tmp/embm-package-XXXXXX)
case $archive in
*-windows-x64.zip)
    unzip -q "$archive" -d "$E2E_WORKDIR" || e2e_fail "unzip $archive"
    program=(embm.exe)
    files=(embm.exe README.md LICENSE data/NOTICE.txt)
    ;;
*.tar.gz)
    tar -xzf "$archive" -C "$E2E_WORKDIR" || e2e_fail "tar $archive"
    program=(embm)
    files=(embm README.md LICENSE debian-packages.txt data/NOTICE.txt)
    ;;
*) e2e_fail "not a package of scripts/package: $archive" ;;
esac

top=("$E2E_WORKDIR"/*)
[ ${#top[@]} -eq 1 ] && [ -d "${top[0]}" ] || e2e_fail "the package does not unpack into one folder"
[ "$(basename "${top[0]}")" = "$(basename "$archive" | sed 's/\.zip$//; s/\.tar\.gz$//')" ] ||
    e2e_fail "the folder $(basename "${top[0]}") is not named after the package"
package=${top[0]}
for file in "${files[@]}" data/init.txt data/base.jpg data/bump.jpg data/font.bmp data/opengl/front.jpg; do
    [ -s "$package/$file" ] || e2e_fail "the package lacks $file"
done
# The package's README is written for its users: it names the package's own
# way to start, and not the repository's scripts.
case $archive in
*-windows-x64.zip) grep -q "embm.exe --info" "$package/README.md" || e2e_fail "the README is not the Windows package's" ;;
*) grep -qF 'apt-get install $(cat debian-packages.txt)' "$package/README.md" || e2e_fail "the README is not the tarball's" ;;
esac
grep -q "scripts/" "$package/README.md" && e2e_fail "the package's README sends its users to the repository's scripts"
if [ "${program[0]}" = embm ]; then
    [ -x "$package/embm" ] || e2e_fail "embm is not executable"
    grep -qx 'libsdl2-2.0-0' "$package/debian-packages.txt" || e2e_fail "debian-packages.txt lacks SDL2"
    program=("$package/embm")
else
    program=("$here/wine.sh" "$package/embm.exe")
fi

# Started from where it was unpacked, as `./embm-VERSION-SYSTEM/embm`.
E2E_RUN_FOLDER=$E2E_WORKDIR
e2e_start_xvfb 1024x768x24
e2e_start_program "${program[@]}"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"
shot() { [ -s "$E2E_WORKDIR/screen000.bmp" ]; }
e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no picture into the start folder"
e2e_wait_picture "$E2E_WORKDIR/screen000.bmp"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0

[ "$(identify -format '%w %h' "$E2E_WORKDIR/screen000.bmp")" = "800 600" ] || e2e_fail "the picture is not 800 x 600"
mean=$(convert "$E2E_WORKDIR/screen000.bmp" -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || e2e_fail "the picture is dark (mean $mean)"
e2e_log "$(basename "$archive"): unpacked, started from the folder above, picture taken (mean $mean), ended"
