#!/bin/sh
# A program file is run only when it is a regular file within the limits;
# anything else is refused at once with "cannot read FILE: REASON" and exit
# status 2. A UTF-8 byte-order mark before the first line is passed over and
# kept when the program saves itself. check_program_file_reads.sh QUORVA SOURCE_DIR
bin=$1
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# refused FILE REASON: the run is refused with exit status 2 and the message.
refused() {
  timeout 60 "$bin" --run "$1" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "$1: exit status $status, expected 2; stderr: $(head -c 300 "$work/err")"
  [ "$(cat "$work/err")" = "quorva: cannot read $1: $2" ] ||
    fail "$1: stderr was: $(head -c 300 "$work/err")"
  [ -s "$work/out" ] && fail "$1: something was run: $(head -c 300 "$work/out")"
  return 0
}

mkdir "$work/folder.qvi"
refused "$work/folder.qvi" "Is a directory"
mkfifo "$work/fifo.qvi"  # no writer: opening it must not wait
refused "$work/fifo.qvi" "not a regular file"
refused /dev/zero "not a regular file"
refused "$work/missing.qvi" "No such file or directory"
: >"$work/big.qvi"
truncate -s 67108865 "$work/big.qvi"
refused "$work/big.qvi" "longer than the limit of 67108864 bytes"
awk 'BEGIN { for (i = 0; i <= 1000000; i++) print "c" }' >"$work/lines.qvi"
refused "$work/lines.qvi" "more than the limit of 1000000 lines"

# A program that begins with a byte-order mark runs from its first line.
printf '\357\273\277start\r\n?1\r\nsaveinput\r\nstop\r\n' >"$work/marked.qvi"
cp "$work/marked.qvi" "$work/marked.ref"
"$bin" --run "$work/marked.qvi" </dev/null >"$work/out" 2>"$work/err" ||
  fail "marked.qvi: $(cat "$work/out" "$work/err")"
printf '%28s\n\nProgram completed without error.\n\n' 1 >"$work/expected"
cmp -s "$work/out" "$work/expected" || fail "marked.qvi printed: $(cat "$work/out")"
# Saved over itself (saveinput), it keeps the mark; a copy elsewhere has none.
cmp -s "$work/marked.qvi" "$work/marked.ref" || fail "saveinput lost the byte-order mark"
printf '\357\273\277start\r\nsaveinputas %s\r\nstop\r\n' "$work/copy.qvi" >"$work/copier.qvi"
"$bin" --run "$work/copier.qvi" </dev/null >/dev/null 2>&1 || fail "copier.qvi did not run"
printf 'start\r\nsaveinputas %s\r\nstop\r\n' "$work/copy.qvi" >"$work/copy.ref"
cmp -s "$work/copy.qvi" "$work/copy.ref" || fail "saveinputas elsewhere wrote: $(od -c "$work/copy.qvi" | head -n 3)"
exit 0
