#!/bin/sh
# Batch mode streams its output and stops on SIGINT and SIGTERM as the window
# does on Escape: check_batch_signals.sh QUORVA SOURCE_DIR
bin=$1
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
one=$(printf '%28s' 1)

# stopped SIGNAL STATUS PROGRAM [STDIN]: starts the program with its output on
# a pipe, reads the first line while it still runs, sends the signal and
# checks the exit status and the report that follows the lines printed.
stopped() {
  signal=$1 expected=$2 program=$3 input=${4:-/dev/null}
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  "$bin" --run "$program" <"$input" >"$work/pipe" 2>"$work/err" &
  pid=$!
  exec 3<"$work/pipe"
  IFS= read -r first <&3 || fail "$signal: no first line while the program runs"
  [ "$first" = "$one" ] || fail "$signal: first line was '$first'"
  kill -"$signal" "$pid"
  cat <&3 >"$work/rest"
  exec 3<&-
  wait "$pid"
  status=$?
  pid=""
  [ "$status" = "$expected" ] || fail "$signal: exit status $status, expected $expected"
  grep -q '^User terminated program execution\.$' "$work/rest" ||
    fail "$signal: no stop report: $(cat "$work/rest")"
  grep -q '^The line number was:$' "$work/rest" || fail "$signal: no line in the report"
  grep -q ': error 11: User terminated program execution\.$' "$work/err" ||
    fail "$signal: stderr was: $(cat "$work/err")"
}

# A loop that prints only its first line, then runs until stopped.
printf 'x=0\n?1\nlabel a\nx=x+1\ngoto a\n' >"$work/loop.qvi"
stopped INT 130 "$work/loop.qvi"
stopped TERM 143 "$work/loop.qvi"
# A loop that prints every time: all lines before the signal arrive whole.
printf 'label a\n?1\ngoto a\n' >"$work/printing.qvi"
stopped INT 130 "$work/printing.qvi"
grep -v -x -e "$one" "$work/rest" | grep -q -x -e "$one" && fail "a printed line was cut"
# A readvalue waiting for its answer is stopped too.
mkfifo "$work/answers"
printf '?1\nreadvalue x\n?x\n' >"$work/ask.qvi"
sleep 600 >"$work/answers" &
writer=$!
stopped INT 130 "$work/ask.qvi" "$work/answers"
kill "$writer" 2>/dev/null
exit 0
