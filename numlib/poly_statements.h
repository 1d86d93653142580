// The routines DoPoly calls, and what the polynomial statement files share.
#pragma once

#include <span>
#include <string>
#include <vector>

struct VarStruct;

void Polyadd();
void Polysub();
void Polymult();
void Polydiv();
void Polybcf();
void Polydif();
void Polygetdeg();
void PolyRoot();
void PolyDef();
void PolyRRoots();
void Polyqfact();
void PolyqDef();
void Polyqroots();
void Polyweier();
void PolyFit();
void Linefit();
void Linezfit();
void QSort();

// Reads the root tolerance ptol from the program variable of that name
// (1e-10 when there is none) and returns it.
double GetPTol();

// A copy of the vector view of v: its first rsize stored values.
std::vector<double> VectorValues(const VarStruct* v);
// Makes the named variable a values.size() x 1 array holding values; null
// (with error 31 raised) when it cannot be created.
VarStruct* StoreVector(const std::string& name, std::span<const double> values);
// The vector view of v as a block that may be changed in place.
std::span<double> VectorBlock(VarStruct* v);
