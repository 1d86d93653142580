#!/bin/sh
# Builds the playground page: web.sh [DIR] (default build-web/). The engine is
# compiled to WebAssembly with Debian's emscripten, the page is bundled with
# its npm packages (web/package-lock.json), and DIR/site/index.html then opens
# from file:// or from any static server.
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
dir=${1:-$top/build-web}
"$top/scripts/deps.sh"
# emscripten's JavaScript tools find their modules (acorn) among Debian's,
# also when the node on PATH is another one.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" --parallel "${QUORVA_JOBS:-4}"
web="$top/web"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
   [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
node "$web/build.mjs" "$dir"
