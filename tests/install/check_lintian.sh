#!/bin/sh
# Debian's own checks accept the package: check_lintian.sh CPACK BUILD_DIR SCRATCH
# lintian --pedantic on the package cpack builds reports no error and no
# warning; its other tags (informational and pedantic) are printed, not failed.
# Exits 77 (skipped) when lintian is not installed.
cpack=$1
build=$2
scratch=$3
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "cpack could not build the package"
  exit 1
fi
deb=$(ls "$scratch"/quorva_*.deb)
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1
status=$?
cat "$scratch/lintian.log"
[ "$status" = 0 ] || { echo "lintian failed the package (status $status)"; exit 1; }
if grep -E '^[EW]: ' "$scratch/lintian.log" >/dev/null; then
  echo "lintian reports errors or warnings"
  exit 1
fi
exit 0
