#!/bin/sh
# Batch mode as scripts use it: a program from standard input, answers from a
# file, an executable program file, and writes that fail reported with exit
# status 3 (or the program's error) while the old file stays.
# check_batch_mode.sh QUORVA SOURCE_DIR
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
trap 'umount "$work/ro" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1

# The program from standard input; readvalue answers from --input.
printf '21\n' >answers
printf '?1\nreadvalue x\n?x*2\n' | "$bin" --run - --input answers >out 2>err ||
  fail "--run - --input: $(cat out err)"
[ "$(sed -n 2p out)" = "$(printf '%28s' 42)" ] || fail "--run -: $(cat out)"
# Without --input, readvalue of a program from standard input has no answers.
printf 'readvalue x\n' | "$bin" --run - >out 2>err && fail "--run - answered readvalue"
grep -q '^<stdin>:1: error 32: ' err || fail "--run - stderr: $(cat err)"
# saveinput of a program without a file name ends the program.
printf 'saveinput\n;The program was saved.\n' | "$bin" --run - >out 2>err
[ $? = 1 ] || fail "saveinput without a name: wrong status"
grep -q 'was saved' out && fail "saveinput without a name said it saved"
grep -q '^The program could not be saved\.$' out || fail "saveinput without a name: $(cat out)"

# An executable program file.
mkdir bin
ln -s "$bin" bin/quorva
printf '#!/usr/bin/env -S quorva --run\n?6*7\n' >script.qvi
chmod +x script.qvi
PATH="$work/bin:$PATH" ./script.qvi >out 2>err || fail "script.qvi: $(cat out err)"
[ "$(head -n 1 out)" = "$(printf '%28s' 42)" ] || fail "script.qvi: $(cat out)"

# written NAME STATUS FILE ARGS...: runs graph.qvi with ARGS, expects the exit
# status and FILE named on standard error.
printf 'graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\nstop\n' >graph.qvi
written() {
  name=$1 expected=$2 file=$3
  shift 3
  "$bin" --run graph.qvi "$@" </dev/null >out 2>err
  status=$?
  [ "$status" = "$expected" ] || fail "$name: exit status $status, expected $expected: $(cat err)"
  grep -q "^quorva: cannot write $file: " err || fail "$name: stderr was: $(cat err)"
  tail -n 2 out | grep -q '^Program completed without error\.$' || fail "$name: report: $(cat out)"
}

# Targets that are folders: the folder stays as it was.
mkdir folder.qvo pictures pictures/graph-1.png
written "--output onto a folder" 3 folder.qvo --output folder.qvo
written "a picture onto a folder" 3 pictures/graph-1.png --graphs pictures
[ -d folder.qvo ] && [ -d pictures/graph-1.png ] || fail "a folder was replaced"
printf 'makemat m\n:rows 2\n:cols 2\nwritelotus m,folder.qvo\nstop\n' >sheet.qvi
"$bin" --run sheet.qvi </dev/null >out 2>err && fail "writelotus onto a folder completed"
grep -q '^quorva: cannot write folder.qvo: ' err || fail "writelotus: stderr was: $(cat err)"
grep -q '^sheet.qvi:4' err || fail "writelotus: no report line: $(cat err)"
printf 'saveinputas folder.qvo\n;The program was saved.\n' >save.qvi
"$bin" --run save.qvi </dev/null >out 2>err && fail "saveinputas onto a folder completed"
grep -q 'was saved' out && fail "saveinputas onto a folder said it saved"
grep -q '^quorva: cannot write folder.qvo: ' err || fail "saveinputas: stderr was: $(cat err)"

# A folder that may not be written: read-only permissions where they hold
# (not for root), else a read-only file system where one can be mounted.
mkdir ro
printf 'old output\r\n' >ro/old.qvo
chmod a-w ro
if ! touch ro/probe 2>/dev/null; then
  :
elif rm -f ro/probe && mount -t tmpfs -o ro,size=64k tmpfs ro 2>/dev/null; then
  umount ro
  chmod u+w ro
  mount -t tmpfs -o size=64k tmpfs ro && printf 'old output\r\n' >ro/old.qvo &&
    mount -o remount,ro ro || fail "could not make a read-only file system"
else
  echo "skipped: a read-only folder (running as root without mount)"
  exit 0
fi
written "--output into a read-only folder" 3 ro/old.qvo --output ro/old.qvo
[ "$(cat ro/old.qvo)" = "$(printf 'old output\r')" ] || fail "the old output file was changed"
written "pictures into a read-only folder" 3 ro/graph-1.png --graphs ro
[ -e ro/graph-1.png ] && fail "a picture appeared in the read-only folder"
exit 0
