// Built-in function library: the name table and the definitions.
#pragma once

inline constexpr int kFunctionCount = 51;
inline constexpr int kFunctionNameSize = 10;

// Searched in index order, so a longer name stands before a shorter one it begins with.
extern const char Standardfunctionnames[kFunctionCount][kFunctionNameSize];

// True for the functions that take two arguments: pow, gammp, gammq, beta, perm, comb, binom, pdist.
bool IsTwoArgumentFunction(int index);
// Value of function `index` for arguments a (and b). May raise error 2 (gammp, gammq).
double CallFunction(int index, double a, double b);

// Restarts the pseudo-random generator as at application start.
void ResetRandom();
