#!/bin/sh
# Builds Quorva when needed and runs it; without arguments it runs the tour.
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -eq 0 ]; then
  exec "$top/build/app/quorva" --run "$top/examples/tour.qvi"
fi
exec "$top/build/app/quorva" "$@"
