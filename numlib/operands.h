// The operand convention shared by the matrix (DoMat) and polynomial (DoPoly)
// statements: up to five comma-separated names after the keyword.
#pragma once

#include <string>

struct VarStruct;

// Operand name slots n1 .. n5 of the current statement, in the order written.
extern std::string n1, n2, n3, n4, n5;
// Number of operand names found on the statement line.
extern int npassed;
// Handles of the variables the running matrix statement works on.
extern VarStruct *m1, *m2, *m3, *m4;
// Handles of the variables the running polynomial statement works on.
extern VarStruct *p1, *p2, *p3, *p4, *p5;

// Empties the first `slots` name slots and sets npassed to 0.
void ClearOperands(int slots);
// Reads up to maxOperands names from the statement text (keyword first):
// from position 3 to the first blank, then names separated by commas; text
// after a name up to the next comma is ignored. Returns the text after the
// last name read and its comma.
const char* ReadOperands(const char* text, int maxOperands);
// Slot q (1 .. 5).
std::string& OperandSlot(int q);

// True when npassed is `count`; otherwise raises kErrArgumentCount.
bool HasOperands(int count);
// Raises kErrWrongSizes unless `fits`; returns fits.
bool SizesFit(bool fits);
