#!/bin/sh
# On a full file system every write fails with its message and leaves the old
# file whole, with nothing else beside it: the output file (--output),
# pictures (--graphs), writelotus and saveinputas. The file system is a tmpfs
# of 64 KiB, which needs root to mount; elsewhere the test says so and passes.
# check_full_disk_writes.sh QUORVA SOURCE_DIR
bin=$1
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
full=$work/full
mkdir "$full"
if ! mount -t tmpfs -o size=64k tmpfs "$full" 2>"$work/mount.err"; then
  echo "skipped: cannot mount a small tmpfs ($(cat "$work/mount.err"))"
  rm -rf "$work"
  exit 0
fi
trap 'umount "$full"; rm -rf "$work"' EXIT

# only FILE...: the full file system holds exactly these files.
only() {
  [ "$(ls -A "$full" | tr '\n' ' ')" = "$* " ] || fail "beside the old files: $(ls -A "$full" | tr '\n' ' ')"
}

# The output file: about 150 KB of output does not fit.
printf 'old output\r\n' >"$full/old.qvo"
printf 'for i=1 to 5000\n?i\nnext i\nstop\n' >"$work/long.qvi"
"$bin" --run "$work/long.qvi" --output "$full/old.qvo" </dev/null >/dev/null 2>"$work/err"
status=$?
# The program completed, but its output file could not be written: status 3.
[ "$status" = 3 ] || fail "--output: exit status $status, expected 3"
[ "$(cat "$work/err")" = "quorva: cannot write $full/old.qvo: cannot write the new file: No space left on device
$full/old.qvo Unable to create or overwrite that file!
Information was not saved." ] || fail "--output: stderr was: $(cat "$work/err")"
[ "$(cat "$full/old.qvo")" = "$(printf 'old output\r')" ] || fail "--output: the old file was changed"
only old.qvo

# writelotus: a matrix of 8190 cells needs about 139 KB.
printf 'makemat m\n:rows 91\n:cols 90\nwritelotus m,%s\nstop\n' "$full/old.wk1" >"$work/sheet.qvi"
printf 'old sheet' >"$full/old.wk1"
"$bin" --run "$work/sheet.qvi" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "writelotus: exit status $status, expected 1"
grep -q '^Could not open or create file\.$' "$work/out" || fail "writelotus: $(cat "$work/out")"
grep -q "^quorva: cannot write $full/old.wk1: .*No space left on device$" "$work/err" ||
  fail "writelotus: stderr was: $(cat "$work/err")"
[ "$(cat "$full/old.wk1")" = "old sheet" ] || fail "writelotus: the old file was changed"
only old.qvo old.wk1

# saveinputas: a program of about 100 KB does not fit.
{
  printf 'saveinputas %s\nstop\n' "$full/old.qvi"
  awk 'BEGIN { for (i = 0; i < 3000; i++) printf "c a comment line of the program, number %d\n", i }'
} >"$work/save.qvi"
printf 'old program\r\n' >"$full/old.qvi"
"$bin" --run "$work/save.qvi" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "saveinputas: exit status $status, expected 1"
grep -q '^The program could not be saved\.$' "$work/out" || fail "saveinputas: $(cat "$work/out")"
grep -q ' File could not be saved!$' "$work/err" || fail "saveinputas: stderr was: $(cat "$work/err")"
grep -q "^quorva: cannot write $full/old.qvi: .*No space left on device$" "$work/err" ||
  fail "saveinputas: stderr was: $(cat "$work/err")"
[ "$(cat "$full/old.qvi")" = "$(printf 'old program\r')" ] || fail "saveinputas: the old file was changed"
only old.qvi old.qvo old.wk1

# Pictures: the space left is filled first.
mkdir "$full/pictures"
printf 'old picture' >"$full/pictures/graph-1.png"
dd if=/dev/zero of="$full/filler" bs=1024 count=64 2>/dev/null
printf 'graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\nstop\n' >"$work/graph.qvi"
"$bin" --run "$work/graph.qvi" --graphs "$full/pictures" </dev/null >/dev/null 2>"$work/err"
status=$?
[ "$status" = 3 ] || fail "--graphs: exit status $status, expected 3"
[ "$(cat "$work/err")" = "$full/pictures/graph-1.png Unable to create or overwrite that file!
Graph was not saved.
quorva: cannot write $full/pictures/graph-1.png: cannot write the new file: No space left on device" ] ||
  fail "--graphs: stderr was: $(cat "$work/err")"
[ "$(cat "$full/pictures/graph-1.png")" = "old picture" ] || fail "--graphs: the old picture was changed"
[ "$(ls -A "$full/pictures")" = graph-1.png ] || fail "--graphs: left $(ls -A "$full/pictures")"

# With room again the same writes succeed.
rm "$full/filler" "$full/old.wk1" "$full/old.qvi" "$full/old.qvo"
"$bin" --run "$work/graph.qvi" --graphs "$full/pictures" </dev/null >/dev/null 2>"$work/err" ||
  fail "--graphs with room failed"
[ -s "$work/err" ] && fail "--graphs with room: $(cat "$work/err")"
[ "$(head -c 4 "$full/pictures/graph-1.png" | tail -c 3)" = PNG ] || fail "no picture was written"
printf 'for i=1 to 500\n?i\nnext i\nstop\n' >"$work/short.qvi"
"$bin" --run "$work/short.qvi" --output "$full/new.qvo" </dev/null >/dev/null 2>"$work/err" ||
  fail "--output with room failed: $(cat "$work/err")"
[ "$(wc -c <"$full/new.qvo")" = 15038 ] || fail "--output with room wrote $(wc -c <"$full/new.qvo") bytes"
only new.qvo pictures
exit 0
