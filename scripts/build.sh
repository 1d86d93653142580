#!/bin/sh
# Configures and builds one build directory: build.sh DIR [cmake options...]
set -e
cd "$(dirname "$0")/.."
dir=$1
shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
cmake --build "$dir" --parallel "${QUORVA_JOBS:-4}"
