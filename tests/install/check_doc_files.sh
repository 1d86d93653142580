#!/bin/sh
# The installed licence and changelogs: check_doc_files.sh PREFIX SOURCE_DIR
# The copyright file is Debian's machine-readable form of LICENSE, changelog.gz
# is CHANGELOG.md with a section for the installed version, and
# changelog.Debian.gz opens with a package of that version.
# Exits 77 (skipped) when dpkg-parsechangelog (dpkg-dev) is not installed.
prefix=$1
source=$2
command -v dpkg-parsechangelog >/dev/null || { echo "dpkg-parsechangelog is not installed"; exit 77; }
doc="$prefix/share/doc/quorva"
version=$("$prefix/bin/quorva" --version | sed -n 's/^quorva //p')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

copyright="$doc/copyright"
[ "$(sed -n 1p "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file does not declare the machine-readable format"
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
[ -n "$holder" ] || fail "LICENSE has no copyright line"
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
[ "$(grep -c '^License: ' "$copyright")" = 1 ] && grep -qx 'License: Expat' "$copyright" ||
  fail "the copyright file does not put every file under the Expat (MIT) licence"
# The licence paragraph, unfolded, is the terms of LICENSE word for word.
sed -n '/^License: Expat$/,$p' "$copyright" | sed '1d; s/^ //; s/^\.$//' >"$work/terms"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$work/licence_terms"
diff -u "$work/licence_terms" "$work/terms" || fail "the copyright file's terms are not those of LICENSE"

if gzip -dc "$doc/changelog.gz" >"$work/changelog" 2>/dev/null; then
  cmp -s "$source/CHANGELOG.md" "$work/changelog" || fail "changelog.gz is not CHANGELOG.md"
  grep -q "^## $version\( \|\$\)" "$work/changelog" || fail "CHANGELOG.md has no section for $version"
else
  fail "changelog.gz is not a gzip file"
fi
if gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog.Debian" 2>/dev/null; then
  package_version=$(dpkg-parsechangelog -l "$work/changelog.Debian" -S Version 2>/dev/null)
  [ "${package_version%-*}" = "$version" ] && [ "$package_version" != "$version" ] ||
    fail "changelog.Debian.gz opens with '$package_version', not a package of $version"
else
  fail "changelog.Debian.gz is not a gzip file"
fi
exit $failed
