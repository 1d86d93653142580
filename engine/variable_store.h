// Variable store: the list of named blocks of doubles, newest first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/limits.h"

// One variable. Element (r, c) is stored at (r - 1) * csize + (c - 1) of val.
struct VarStruct {
  char name[kMaxNameLength + 1] = {};
  short vtype = 1;          // 1 made by SetSimpleVar or InitVars, 2 by CreateMatrix
  VarStruct* nextvar = nullptr;
  unsigned rsize = 1;
  unsigned csize = 1;
  std::vector<double> val;
};

extern VarStruct* firstvar;
// Counts ClearVars calls: a VarStruct pointer kept since the same count is still valid.
extern unsigned varClearGeneration;

// Reads a name from text: leading blanks skipped, up to the end or one of
// ";", " ", ":", "=", ",", at most 19 characters. "[" is part of the name.
std::string GetName(const char* text);

// First variable with that exact name; raises error 6 when there is none.
VarStruct* FindVect(const std::string& name);
// Like FindVect without raising an error.
VarStruct* LookupVar(std::string_view name);
int GetSimpleVar(const std::string& name, double& value);
void SetSimpleVar(const std::string& name, double value);
// Makes the named variable a rows x cols block of zeros. More than
// kMaxBlockValues values or a size below 1: error 31, nothing changed, null.
VarStruct* CreateMatrix(const std::string& name, long rows, long cols);
double GetVect(const VarStruct* v, long i);
void SetVect(VarStruct* v, long i, double value);
double GetMat(const VarStruct* v, long r, long c);
void SetMat(VarStruct* v, long r, long c, double value);
int SetMatrix(const std::string& name, long r, long c, double value);
unsigned GetVBig(const VarStruct* v);
void InitVars();
void ClearVars();

// Converts an evaluated index or size to an integer, truncating towards zero;
// NaN and magnitudes beyond the long range give values far out of every range.
long TruncIndex(double value);
