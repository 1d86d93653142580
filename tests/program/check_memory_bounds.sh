#!/bin/sh
# Inputs that once grew memory without bound each end with their report and
# exit status, also with the address space limited to about 2 GB (where the
# build allows such a limit; the sanitizer builds reserve more than that).
# check_memory_bounds.sh QUORVA SOURCE_DIR
bin=$1
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=""
(ulimit -v 2000000 && "$bin" --version) >/dev/null 2>&1 && limit="ulimit -v 2000000;"

# run NAME EXPECTED_STATUS STDIN PROGRAM: runs the program with a time bound;
# its standard output is in $work/NAME.out, standard error in $work/NAME.err.
run() {
  name=$1 expected=$2 input=$3 program=$4
  sh -c "$limit exec timeout 120 \"\$0\" --run \"\$1\" <\"\$2\" >\"\$3\" 2>\"\$4\"" \
    "$bin" "$program" "$input" "$work/$name.out" "$work/$name.err"
  status=$?
  [ "$status" = "$expected" ] ||
    fail "$name: exit status $status, expected $expected; stderr: $(head -c 400 "$work/$name.err")"
}

# A program that prints forever stops at the output limit.
printf 'label a\n?1\ngoto a\n' >"$work/loop.qvi"
run loop 1 /dev/null "$work/loop.qvi"
[ "$(grep -c '^ *1$' "$work/loop.out")" = 1000000 ] || fail "loop: not 1000000 lines printed"
grep -q '^Output too long (more than 1000000 lines)\.$' "$work/loop.out" || fail "loop: no limit report"

# An answer line that never ends is refused.
printf 'readvalue x\n?x\n' >"$work/answer.qvi"
run answer 1 /dev/zero "$work/answer.qvi"
grep -q "^User did not enter a value for 'readvalue'\.$" "$work/answer.out" ||
  fail "answer: no report"
grep -q 'readvalue answer longer than' "$work/answer.err" || fail "answer: no reason given"

# Program files: an endless device, a folder, a fifo without a writer, too many lines.
run zero 2 /dev/null /dev/zero
grep -q 'cannot read' "$work/zero.err" || fail "zero: no message"
mkdir "$work/folder.qvi"
run folder 2 /dev/null "$work/folder.qvi"
mkfifo "$work/fifo.qvi"
run fifo 2 /dev/null "$work/fifo.qvi"
yes 'c ' | head -n 20000000 >"$work/lines.qvi"
run lines 2 /dev/null "$work/lines.qvi"
grep -q 'cannot read' "$work/lines.err" || fail "lines: no message"
exit 0
