#!/bin/sh
# Runs every installed example with the installed program, from a folder that
# is neither the source nor the build tree, against its expected output:
# run_installed_examples.sh PREFIX EXPECTED_DIR CHECK_GOLDEN
prefix=$1
expected=$2
check=$3
examples="$prefix/share/quorva/examples"
[ -f "$examples/tour.qvi" ] || { echo "no tour.qvi in $examples"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# The tour by its absolute path, as a user would run it from anywhere.
if ! "$prefix/bin/quorva" --run "$examples/tour.qvi" </dev/null >tour.stdout; then
  echo "the installed tour did not complete"
  exit 1
fi
diff -u "$expected/tour.out" tour.stdout || exit 1
# Graph pictures come from the installed window module.
if ! "$prefix/bin/quorva" --run "$examples/graphxy.qvi" --graphs pictures </dev/null >/dev/null 2>graphs.stderr ||
   [ -s graphs.stderr ] || [ "$(head -c 4 pictures/graph-1.png | tail -c 3)" != PNG ]; then
  echo "the installed program drew no picture of graphxy.qvi"
  cat graphs.stderr
  exit 1
fi
failed=0
count=0
for program in "$examples"/*.qvi; do
  name=$(basename "$program" .qvi)
  count=$((count + 1))
  sh "$check" "$prefix/bin/quorva" "$program" "$expected/$name" || { echo "example $name failed"; failed=1; }
done
installed=$(ls "$expected"/*.out | wc -l)
if [ "$count" != "$installed" ]; then
  echo "$count examples installed, $installed expected outputs"
  failed=1
fi
exit $failed
