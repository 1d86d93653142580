#!/bin/sh
# Writes killed at random moments (kill -9) leave every target either the
# complete old file or the complete new one, never a cut-off file, and what a
# killed write leaves behind does not stop a later write. Four kinds of write:
# the output file (--output), writelotus, graph pictures (--graphs) and the
# program's own saves (saveinputas, saveinput).
# check_writes_survive_kill.sh QUORVA SOURCE_DIR; QUORVA_KILL_COUNT kills per kind (default 10).
bin=$1
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
count=${QUORVA_KILL_COUNT:-10}
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
echo "seed $seed, $count kills per kind"
# random MAX N: the Nth of the run's numbers from 0 to MAX - 1.
random() {
  awk -v s="$seed" -v n="$2" -v max="$1" 'BEGIN { srand(s + n * 7919); print int(rand() * max) }'
}
draws=0
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# timed NAME COMMAND...: runs the command to its end; $elapsed is its time in ms.
timed() {
  name=$1
  shift
  start=$(now_ms)
  "$@" </dev/null >/dev/null 2>"$work/$name.err" || fail "$name: $* failed: $(head -c 400 "$work/$name.err")"
  elapsed=$(($(now_ms) - start))
  [ "$elapsed" -gt 0 ] || elapsed=1
}

# kill_during MS COMMAND...: starts the command and kills it with SIGKILL at
# a random moment of its first MS milliseconds (it may have ended by then).
kill_during() {
  ms=$1
  shift
  "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  draws=$((draws + 1))
  delay=$(random "$ms" "$draws")
  sleep "$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# whole TARGET REF...: the target is byte for byte one of the references.
whole() {
  target=$1
  shift
  [ -f "$target" ] || return 1
  for ref in "$@"; do cmp -s "$target" "$ref" && return 0; done
  return 1
}

# left_behind DIR: fresh files of writes that were killed (names begin with a dot).
left_behind() { ls -A "$1" | grep -c '^\.' ; }

# --- the output file ------------------------------------------------------
mkdir out refs
# About 17 MB of output: most of the run is the writing of the file.
text=$(awk 'BEGIN { for (i = 0; i < 400; i++) printf "x" }')
printf 'for i=1 to 40000\n?i\n;%s\nnext i\nstop\n' "$text" >out_a.qvi
printf 'for i=1 to 40000\n?-i\n;%s\nnext i\nstop\n' "$text" >out_b.qvi
"$bin" --run out_a.qvi --output refs/out_a.qvo >/dev/null || fail "out_a.qvi failed"
"$bin" --run out_b.qvi --output refs/out_b.qvo >/dev/null || fail "out_b.qvi failed"
cmp -s refs/out_a.qvo refs/out_b.qvo && fail "the two outputs are the same"
cp refs/out_a.qvo out/target.qvo
timed out "$bin" --run out_b.qvi --output out/target.qvo
i=0
while [ $i -lt "$count" ]; do
  program=out_a.qvi
  [ $((i % 2)) = 0 ] && program=out_b.qvi
  kill_during "$elapsed" "$bin" --run $program --output out/target.qvo
  whole out/target.qvo refs/out_a.qvo refs/out_b.qvo || fail "output file cut off after kill $i"
  i=$((i + 1))
done
echo "output: $(left_behind out) of $count kills left the fresh file of a write behind"

# --- writelotus -----------------------------------------------------------
mkdir sheets
lotus() {
  printf 'makemat m\n:rows 91\n:cols 90\nfor i=1 to 91\nfor j=1 to 90\nm[i][j]=%s\nnext j\nnext i\n' "$1"
  printf 'for k=1 to 40\nwritelotus m,%s\nnext k\nstop\n' "$2"
}
lotus 'i*j' refs/lotus_a.wk1 >ref_lotus_a.qvi
lotus 'i-j' refs/lotus_b.wk1 >ref_lotus_b.qvi
"$bin" --run ref_lotus_a.qvi >/dev/null || fail "ref_lotus_a.qvi failed"
"$bin" --run ref_lotus_b.qvi >/dev/null || fail "ref_lotus_b.qvi failed"
lotus 'i*j' sheets/target.wk1 >lotus_a.qvi
lotus 'i-j' sheets/target.wk1 >lotus_b.qvi
cp refs/lotus_a.wk1 sheets/target.wk1
# Scratch files an older version left: they neither stop a write nor stay.
n=0
while [ $n -lt 100 ]; do : >"sheets/target.wk1.~$n"; n=$((n + 1)); done
timed lotus "$bin" --run lotus_b.qvi
[ -e sheets/target.wk1.~0 ] && fail "writelotus kept the scratch files of an older version"
i=0
while [ $i -lt "$count" ]; do
  program=lotus_a.qvi
  [ $((i % 2)) = 0 ] && program=lotus_b.qvi
  kill_during "$elapsed" "$bin" --run $program
  whole sheets/target.wk1 refs/lotus_a.wk1 refs/lotus_b.wk1 || fail "worksheet cut off after kill $i"
  i=$((i + 1))
done
echo "writelotus: $(left_behind sheets) of $count kills left the fresh file of a write behind"

# --- graph pictures -------------------------------------------------------
graphs() {
  echo start
  k=0
  while [ $k -lt 12 ]; do
    printf 'graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq %s\n' "$1"
    k=$((k + 1))
  done
  echo stop
}
graphs x >graphs_a.qvi
graphs 1-x >graphs_b.qvi
"$bin" --run graphs_a.qvi --graphs refs/a >/dev/null || fail "graphs_a.qvi failed"
"$bin" --run graphs_b.qvi --graphs refs/b >/dev/null || fail "graphs_b.qvi failed"
cmp -s refs/a/graph-1.png refs/b/graph-1.png && fail "the two pictures are the same"
cp -r refs/a pictures
timed graphs "$bin" --run graphs_b.qvi --graphs pictures
i=0
while [ $i -lt "$count" ]; do
  program=graphs_a.qvi
  [ $((i % 2)) = 0 ] && program=graphs_b.qvi
  kill_during "$elapsed" "$bin" --run $program --graphs pictures
  k=1
  while [ $k -le 12 ]; do
    whole pictures/graph-$k.png refs/a/graph-$k.png refs/b/graph-$k.png ||
      fail "picture graph-$k.png cut off after kill $i"
    k=$((k + 1))
  done
  i=$((i + 1))
done
echo "pictures: $(left_behind pictures) of $count kills left the fresh file of a write behind"

# --- saveinputas and saveinput ---------------------------------------------
mkdir saved
# program TEXT STATEMENT: a long program, with CR LF line ends as saved, that
# saves itself with the statement; what it saves is byte for byte its file.
program() {
  printf 'start\r\nfor k=1 to 5\r\n%s\r\nnext k\r\nstop\r\n' "$2"
  awk -v t="$1" 'BEGIN { for (i = 0; i < 60000; i++) printf "c line %d of program %s\r\n", i, t }'
}
program A 'saveinputas saved/target.qvi' >save_a.qvi
program B 'saveinputas saved/target.qvi' >save_b.qvi
program C 'saveinput' >saved/self.qvi
cp saved/self.qvi refs/self.qvi
cp save_a.qvi saved/target.qvi
timed save "$bin" --run save_b.qvi
whole saved/target.qvi save_b.qvi || fail "saveinputas did not save the program whole"
"$bin" --run saved/self.qvi >/dev/null || fail "saveinput failed"
whole saved/self.qvi refs/self.qvi || fail "saveinput changed the program"
i=0
while [ $i -lt "$count" ]; do
  if [ $((i % 3)) = 2 ]; then
    kill_during "$elapsed" "$bin" --run saved/self.qvi
  elif [ $((i % 3)) = 1 ]; then
    kill_during "$elapsed" "$bin" --run save_a.qvi
  else
    kill_during "$elapsed" "$bin" --run save_b.qvi
  fi
  whole saved/target.qvi save_a.qvi save_b.qvi || fail "saveinputas file cut off after kill $i"
  whole saved/self.qvi refs/self.qvi || fail "saveinput file cut off after kill $i"
  i=$((i + 1))
done
echo "saves: $(left_behind saved) of $count kills left the fresh file of a write behind"

# --- what the killed writes left does not stop later ones -------------------
"$bin" --run out_a.qvi --output out/target.qvo >/dev/null 2>out.err || fail "a later output write failed"
cmp -s out/target.qvo refs/out_a.qvo || fail "a later output write is not whole"
"$bin" --run lotus_a.qvi >lotus.out 2>&1 || fail "a later writelotus failed: $(tail -n 3 lotus.out)"
cmp -s sheets/target.wk1 refs/lotus_a.wk1 || fail "a later worksheet is not whole"
ls sheets | grep -q '\.~' && fail "writelotus left scratch files: $(ls sheets)"
"$bin" --run graphs_a.qvi --graphs pictures >/dev/null 2>graphs.err || fail "later pictures failed"
[ -s graphs.err ] && fail "later pictures were reported: $(head -c 400 graphs.err)"
cmp -s pictures/graph-12.png refs/a/graph-12.png || fail "a later picture is not whole"
"$bin" --run save_a.qvi >/dev/null 2>save.err || fail "a later saveinputas failed"
[ -s save.err ] && fail "a later saveinputas was reported: $(head -c 400 save.err)"
cmp -s saved/target.qvi save_a.qvi || fail "a later saved program is not whole"
exit 0
