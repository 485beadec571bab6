#!/usr/bin/env bash
# The version lives in CHANGELOG.md's newest heading; the build reads it from
# there (the VERSION passed here is the build's). What cannot read it, the
# READMEs' package names and the manual page's date, must agree with it.
#   version_everywhere.sh SOURCE_DIR VERSION
set -u
source_dir=$1
version=$2
failed=0
fail() { echo "FAILURE: $*" >&2; failed=1; }
heading=$(grep -m 1 -E '^## [0-9]+\.[0-9]+\.[0-9]+ - [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$source_dir/CHANGELOG.md")
[ "${heading#\#\# }" != "$heading" ] || fail "CHANGELOG.md has no version heading"
[ "$(cut -d' ' -f2 <<<"$heading")" = "$version" ] || fail "the build's version $version is not CHANGELOG.md's: $heading"
date=$(cut -d' ' -f4 <<<"$heading")
for file in "$source_dir/README.md" "$source_dir"/packaging/README.*.md; do
    while read -r named; do
        [ "$named" = "$version" ] || fail "$(basename "$file") names version $named, CHANGELOG.md $version"
    done < <(grep -oE 'embm[-_][0-9]+\.[0-9]+\.[0-9]+' "$file" | sed -E 's/^embm[-_]//')
done
grep -q "^\.TH EMBM 6 $date " "$source_dir/packaging/embm.6" || fail "packaging/embm.6 is not dated $date"
[ $failed -eq 0 ] && echo "version $version of $date: CHANGELOG.md, the build, the READMEs and the manual page agree"
exit $failed
