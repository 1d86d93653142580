#!/bin/sh
# Validates the installed desktop integration: validate_desktop_files.sh PREFIX
# The menu entry and the software-centre entry pass their validators, the file
# types are recognised by their names, and every name they refer to exists.
# Exits 77 (skipped) when a validator is not installed.
prefix=$1
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
share="$prefix/share"
desktop="$share/applications/quorva.desktop"
failed=0
fail() { echo "$*"; failed=1; }

# Hints are advice; warnings and errors fail.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
printf '%s\n' "$report" | grep -E 'error|warning' && fail "desktop-file-validate complained"

metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic --explain "$metainfo" || fail "appstreamcli validate failed"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo does not name the MIT licence"
grep -Eq '<metadata_license>(FSFAP|CC0-1\.0)</metadata_license>' "$metainfo" ||
  fail "the metainfo's own licence is not FSFAP or CC0-1.0"
grep -q '<launchable type="desktop-id">quorva.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch quorva.desktop"

# The file types: built into a scratch database, looked up by their patterns.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/quorva.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >"$work/update.log" 2>&1 ||
  { cat "$work/update.log"; fail "update-mime-database rejected quorva.xml"; }
for entry in 'text/x-quorva-input:\*\.qvi' 'text/x-quorva-output:\*\.qvo'; do
  grep -q ":$entry\$" "$work/mime/globs2" || fail "no glob $entry in the file type database"
done
types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | grep . | sort)
defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share/mime/packages/quorva.xml" | sort)
[ "$types" = "$defined" ] || fail "quorva.desktop opens '$types' but quorva.xml defines '$defined'"

# The icon the entry names, in the usual sizes and as a drawing.
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  png="$share/icons/hicolor/$size/apps/$icon.png"
  [ -f "$png" ] || { fail "missing $png"; continue; }
  file "$png" 2>/dev/null | grep -q "PNG image data, ${size%x*} x ${size#*x}," ||
    fail "$png is not a ${size} PNG picture"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "missing the scalable $icon.svg"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_name" ] || fail "Exec names $exec_name, which is not in $prefix/bin"
exit $failed
