#!/bin/sh
# The manual page agrees with the program: check_man_page.sh PREFIX
# The same synopsis as the usage text, the same options, the same version,
# and the exit statuses; and groff formats it without warnings.
# Exits 77 (skipped) when groff is not installed.
prefix=$1
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
bin="$prefix/bin/quorva"
page=$(ls "$prefix"/share/man/man1/quorva.1*)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$page" in
  *.gz) gzip -dc "$page" >"$work/quorva.1" ;;
  *) cp "$page" "$work/quorva.1" ;;
esac
failed=0
fail() { echo "$*"; failed=1; }

warnings=$(groff -man -ww -z "$work/quorva.1" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
groff -man -Tascii -P-cbou -rLL=200n "$work/quorva.1" 2>/dev/null >"$work/page.txt"
"$bin" --help >"$work/help.txt" || fail "quorva --help failed"

# Synopsis: the usage lines of --help, without "Usage:" and the indent.
sed -n '/^Usage:/,/^$/p' "$work/help.txt" | sed 's/^Usage://; s/^ *//' | grep . >"$work/usage"
sed -n '/^SYNOPSIS/,/^[A-Z]/p' "$work/page.txt" | sed '1d;$d; s/^ *//' | grep . >"$work/synopsis"
diff -u "$work/usage" "$work/synopsis" || fail "the synopsis differs from the usage text"

# Options: every option the one names, the other names too.
options() { grep -oE -- '(^|[][ |,])--?[a-z][a-z-]*' | sed 's/^[][ |,]*//' | sort -u; }
options <"$work/help.txt" >"$work/help-options"
sed -e 's/\\-/-/g' "$work/quorva.1" | options >"$work/man-options"
diff -u "$work/help-options" "$work/man-options" || fail "the options differ"

# Version: the page's footer names the version --version prints.
version=$("$bin" --version | sed -n 's/^quorva //p')
[ -n "$version" ] || fail "quorva --version printed no version"
grep -q "^\.TH QUORVA 1 \"[0-9-]*\" \"Quorva $version\"" "$work/quorva.1" ||
  fail "the page is not of version $version"

# Exit statuses: those that --help names, each with its own entry.
for status in 0 1 2 3 130 143; do
  grep -q "\b$status\b" "$work/help.txt" || fail "--help does not name exit status $status"
  sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/page.txt" | grep -q "^ *$status  " ||
    fail "the page does not describe exit status $status"
done
exit $failed
