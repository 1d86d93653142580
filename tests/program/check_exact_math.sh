#!/bin/sh
# The page's correctly rounded functions (platform/web/exact_math.cpp), built
# natively under other names, against the correctly rounded results of
# platform/web/exact_math_cases.txt. Skipped where no C++ compiler is found.
# check_exact_math.sh QUORVA SOURCE_DIR
src=$2
cxx=${CXX:-c++}
command -v "$cxx" >/dev/null 2>&1 || { echo "no C++ compiler: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
web="$src/platform/web"
cat >"$work/names.h" <<'NAMES'
#include <cmath>
#define exp quorva_exp
#define log quorva_log
#define pow quorva_pow
#define sin quorva_sin
#define cos quorva_cos
#define atan quorva_atan
#define asin quorva_asin
#define acos quorva_acos
NAMES
"$cxx" -std=c++20 -O2 -I"$src" -include "$work/names.h" -c "$web/exact_math.cpp" -o "$work/exact_math.o" &&
  "$cxx" -std=c++20 -O2 "$web/exact_math_check.cpp" "$work/exact_math.o" -o "$work/check" || exit 1
"$work/check" <"$web/exact_math_cases.txt"
