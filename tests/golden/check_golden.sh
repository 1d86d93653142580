#!/bin/sh
# Runs one golden program: check_golden.sh QUORVA PROGRAM.qvi EXPECTED_BASE
# EXPECTED_BASE.out is the exact standard output; EXPECTED_BASE.in, when
# present, is standard input; EXPECTED_BASE.err, when present, the exact
# standard error. The exit status must agree with the report: 0 exactly when
# the last non-empty output line is "Program completed without error.".
# The program runs in a scratch copy of its folder, so files it writes stay there.
bin=$1
program=$2
base=$3
[ -f "$base.out" ] || { echo "missing $base.out"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$(dirname "$program")"/. "$work"/
input=/dev/null
[ -f "$base.in" ] && input="$base.in"
(cd "$work" && "$bin" --run "$(basename "$program")" <"$input" >"$work/.stdout" 2>"$work/.stderr")
status=$?
failed=0
if ! diff -u "$base.out" "$work/.stdout"; then
  echo "standard output differs from $base.out"
  failed=1
fi
if [ -f "$base.err" ] && ! diff -u "$base.err" "$work/.stderr"; then
  echo "standard error differs from $base.err"
  failed=1
fi
last=$(grep -v '^$' "$base.out" | tail -n 1)
expected=1
[ "$last" = "Program completed without error." ] && expected=0
if [ "$status" != "$expected" ]; then
  echo "exit status $status, but the report asks for $expected"
  cat "$work/.stderr"
  failed=1
fi
exit $failed
