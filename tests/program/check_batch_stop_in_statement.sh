#!/bin/sh
# SIGINT stops batch mode inside a long statement, not only between lines:
# check_batch_stop_in_statement.sh QUORVA SOURCE_DIR
# (STOP_RUNS=N repeats each interruption N times.)
bin=$1
runs=${STOP_RUNS:-1}
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# interrupted NAME LINE PATTERN: runs NAME.qvi with its output on a pipe,
# reads lines until one matches PATTERN (the statement is then at work),
# sends SIGINT and checks the status and the reports of error 11 at LINE.
interrupted() {
  name=$1 line=$2 pattern=$3
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  "$bin" --run "$work/$name.qvi" </dev/null >"$work/pipe" 2>"$work/err" &
  pid=$!
  exec 3<"$work/pipe"
  : >"$work/$name.out"
  while IFS= read -r text <&3; do
    printf '%s\n' "$text" >>"$work/$name.out"
    printf '%s\n' "$text" | grep -q -e "$pattern" && break
  done
  grep -q -e "$pattern" "$work/$name.out" || fail "$name: ended before its statement printed"
  kill -INT "$pid"
  cat <&3 >>"$work/$name.out"
  exec 3<&-
  wait "$pid"
  status=$?
  pid=""
  [ "$status" = 130 ] || fail "$name: exit status $status, expected 130"
  tail -n 4 "$work/$name.out" >"$work/report"
  printf 'User terminated program execution.\nThe line number was:\n%6d\n\n' "$line" |
    cmp -s - "$work/report" || fail "$name: the report was: $(cat "$work/report")"
  grep -q -x -e "$work/$name.qvi:$line: error 11: User terminated program execution\." \
    "$work/err" || fail "$name: stderr was: $(cat "$work/err")"
}

# A 90 x 90 matrix whose QR iteration runs to its bound of 10000 steps, one
# output line each: stopped after the first, it prints far fewer.
cat >"$work/eigen.qvi" <<'EOF'
makemat a
:rows 90
:cols 90
for i=1 to 90
for j=1 to 90
a[i][j]=sin(i*j)
next j
next i
mateigen a
EOF
run=0
while [ "$run" -lt "$runs" ]; do
  interrupted eigen 9 '^ *[0-9]'
  terms=$(grep -c '^ *[0-9.][0-9.e+-]*$' "$work/eigen.out")
  [ "$terms" -lt 9000 ] || fail "eigen: $terms steps were printed before the stop"
  grep -q '^The eigenvalues are:$' "$work/eigen.out" && fail "eigen: the eigenvalues were printed"
  run=$((run + 1))
done

# A fit of 2000 points bound to 100000 iterations, one output line each.
cat >"$work/fit.qvi" <<'EOF'
makevect x
:size 2000
makevect y
:size 2000
for i=1 to 2000
x[i]=0.005*i
y[i]=2*exp(-0.5*x[i])+0.05*sin(37*i)
next i
cit=100000
csimplex
:eq y[i]-a*exp(-b*x[i])
:points 2000
:vary a
:vary b
EOF
run=0
while [ "$run" -lt "$runs" ]; do
  interrupted fit 10 '^ *[0-9]'
  values=$(grep -c '^ *[0-9.][0-9.e+-]*$' "$work/fit.out")
  [ "$values" -lt 90000 ] || fail "fit: $values iterations were printed before the stop"
  grep -q '^cfit finished' "$work/fit.out" && fail "fit: the fit was reported finished"
  run=$((run + 1))
done
exit 0
