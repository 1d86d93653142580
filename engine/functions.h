// Built-in function library: one table row per function.
#pragma once

#include <array>

inline constexpr int kFunctionCount = 51;

// What the evaluators may assume of a function.
enum FunctionFlags : unsigned {
  Repeatable = 1,  // the same arguments give the same value, nothing else changes
  MayRaise = 2,    // may raise an error (gammp and gammq: error 2)
  Pure = Repeatable,
  Advancing = 0,   // each call advances a state (random)
};

struct FunctionEntry {
  const char* name;
  int arity;  // 1, or 2 for f(a, b)
  unsigned flags;
  double (*compute)(double a, double b);  // b is 0 for a function of one argument
};

// The index of each function in the table. ORDER: searched by index, so a
// name stands before any shorter name that begins it.
enum FunctionIndex : int {
  kFnAbs, kFnPow, kFnFabs, kFnBessj0, kFnBessj1, kFnBessy0, kFnBessy1, kFnGammln, kFnGammp,
  kFnGammq, kFnSqrt, kFnSqr, kFnSec, kFnCosec, kFnCot, kFnSinh, kFnCosh, kFnTanh,
  kFnSin, kFnCos, kFnAsinh, kFnAcosh, kFnTan, kFnAtanh, kFnAtan, kFnAsin, kFnAcosec,
  kFnAcos, kFnAsec, kFnAcot, kFnH, kFnLn, kFnLog10, kFnExp, kFnFact, kFnRandom,
  kFnDegtorad, kFnRadtodeg, kFnCube, kFnTen, kFnErfc, kFnErf, kFnGamma, kFnNdist, kFnBeta,
  kFnPerm, kFnComb, kFnBinom, kFnPdist, kFnInt, kFnLog,
};
static_assert(kFnLog == 50 && kFnLog + 1 == kFunctionCount);

// The functions in index order (functions.cpp checks each row against its index).
extern const FunctionEntry kFunctions[kFunctionCount];
// The names alone, in the same order.
extern const std::array<const char*, kFunctionCount> Standardfunctionnames;

inline bool IsTwoArgumentFunction(int index) { return kFunctions[index].arity == 2; }
// Value of function `index` for arguments a (and b). May raise error 2 (gammp, gammq).
inline double CallFunction(int index, double a, double b) { return kFunctions[index].compute(a, b); }

// Restarts the pseudo-random generator as at application start.
void ResetRandom();
