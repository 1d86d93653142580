#!/bin/sh
# The page build's from_chars and to_chars (platform/web/charconv_compat.h),
# built natively, against the native C++ library's. Skipped where no C++
# compiler is found. check_charconv_compat.sh QUORVA SOURCE_DIR
# (QUORVA_CHARCONV_COUNT sets the number of random cases, 100000 by default.)
src=$2
cxx=${CXX:-c++}
command -v "$cxx" >/dev/null 2>&1 || { echo "no C++ compiler: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cxx" -std=c++20 -O2 -I"$src" "$src/platform/web/charconv_compat_check.cpp" -o "$work/check" || exit 1
"$work/check" "${QUORVA_CHARCONV_COUNT:-100000}"
