#!/bin/sh
# Builds Quorva when needed and runs it; without arguments it opens the window
# with the tour loaded.
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -eq 0 ]; then
  # The window with the tour loaded; without a display the tour runs in batch mode.
  if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ] || [ -n "$QT_QPA_PLATFORM" ]; then
    exec "$top/build/app/quorva" "$top/examples/tour.qvi"
  fi
  echo "No display is available for the window: running the tour in batch mode." >&2
  exec "$top/build/app/quorva" --run "$top/examples/tour.qvi"
fi
exec "$top/build/app/quorva" "$@"
