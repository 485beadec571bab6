#!/usr/bin/env bash
# `cmake --install` in the system layout, then the installed program as a
# user who cannot write the folder it is started from (/):
#   installed.sh BUILD_DIR
# The prefix holds bin/embm, share/embm/data, share/doc/embm, the manual
# page, the AppStream metainfo (valid for appstreamcli), lintian's overrides,
# the desktop entry (valid for desktop-file-validate) and its hicolor icons,
# and nothing else. Started from / as nobody,
# the program finds its data in share/embm, shows its window, and F12 puts
# a picture that is not dark into the user's pictures folder, which it says
# on standard error; Escape ends it with 0.
source "$(dirname "$0")/../desktop/lib.sh"
build=$(realpath "$1") || e2e_fail "no build folder $1"

E2E_WORKDIR=$(mktemp -d /tmp/embm-installed-XXXXXX)
chmod 755 "$E2E_WORKDIR"
prefix="$E2E_WORKDIR/prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_WORKDIR/install.log" 2>&1 ||
    { cat "$E2E_WORKDIR/install.log" >&2; e2e_fail "cmake --install failed"; }

[ "$(cd "$prefix" && ls | tr '\n' ' ')" = "bin share " ] || e2e_fail "the prefix holds $(ls "$prefix")"
[ "$(cd "$prefix/bin" && ls)" = embm ] && [ -x "$prefix/bin/embm" ] || e2e_fail "bin/ is not just embm"
for file in share/embm/data/init.txt share/embm/data/font.bmp share/embm/data/base.jpg share/embm/data/bump.jpg \
    share/embm/data/opengl/front.jpg share/doc/embm/README.md share/doc/embm/copyright \
    share/doc/embm/changelog.gz share/doc/embm/changelog.Debian.gz share/man/man6/embm.6.gz \
    share/metainfo/org.embmdemo.embm.metainfo.xml share/lintian/overrides/embm share/applications/embm.desktop; do
    [ -s "$prefix/$file" ] || e2e_fail "the install lacks $file"
done
[ "$(cd "$prefix/share" && ls | tr '\n' ' ')" = "applications doc embm icons lintian man metainfo " ] ||
    e2e_fail "share/ holds $(ls "$prefix/share")"
# The manual page is the one man shows, and names every option of --help.
MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/embm.6.gz" >"$E2E_WORKDIR/man.txt" 2>"$E2E_WORKDIR/man.err" ||
    e2e_fail "man cannot show the installed page"
[ -s "$E2E_WORKDIR/man.err" ] && e2e_fail "man warns: $(cat "$E2E_WORKDIR/man.err")"
for option in $("$prefix/bin/embm" --help | grep -oE '^  --[a-z]+'); do
    grep -qE "^ +$option" "$E2E_WORKDIR/man.txt" || e2e_fail "the manual page does not describe $option"
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.embmdemo.embm.metainfo.xml" >"$E2E_WORKDIR/appstream.log" 2>&1 ||
    e2e_fail "appstreamcli: $(cat "$E2E_WORKDIR/appstream.log")"
desktop-file-validate "$prefix/share/applications/embm.desktop" || e2e_fail "desktop-file-validate refuses the entry"
desktop="$prefix/share/applications/embm.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Exec=embm' 'Icon=embm' 'Terminal=false'; do
    grep -qxF "$line" "$desktop" || e2e_fail "the desktop entry lacks $line"
done
for size in 48 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/embm.png"
    [ "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG $size $size" ] || e2e_fail "no ${size}x$size PNG icon"
    # A picture on a transparent ground: clear corners, an opaque middle.
    [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a > 0.99]' info:)" = "0 1" ] ||
        e2e_fail "the ${size}x$size icon is no globe on a transparent ground"
done

home="$E2E_WORKDIR/home"
mkdir -p "$home/Pictures"
chown -R 65534:65534 "$home"
e2e_start_xvfb 1024x768x24
E2E_RUN_FOLDER=/
e2e_start_program /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" "$prefix/bin/embm"
window=$(e2e_wait_window '^Environment mapped bump mapping \(EMBM\)$')
e2e_focus "$window"
shot() { [ -s "$home/Pictures/screen000.bmp" ]; }
e2e_hold_key_until F12 "$E2E_TIMEOUT" shot || e2e_fail "F12 wrote no picture into ~/Pictures"
e2e_wait_picture "$home/Pictures/screen000.bmp"
e2e_hold_key_until Escape "$E2E_TIMEOUT" e2e_program_ended || e2e_fail "Escape did not end the program"
e2e_expect_exit 0
[ ! -e /screen000.bmp ] || e2e_fail "a picture in /"
grep -qF "saved as $home/Pictures/screen000.bmp" "$E2E_WORKDIR/program.err" ||
    e2e_fail "standard error does not say where the picture went"
mean=$(convert "$home/Pictures/screen000.bmp" -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || e2e_fail "the picture is dark (mean $mean)"
e2e_log "installed: layout, started from / as nobody, picture in ~/Pictures (mean $mean), ended"
