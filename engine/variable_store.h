// Variable store: the list of named blocks of doubles, newest first.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/limits.h"

// Counts the moves of any variable's values to new storage, and clearings of
// the variables: a record or a pointer to a variable's values taken since the
// same count still points at them.
extern unsigned long valueStorageMoves;

// The values of one variable: a block of doubles whose storage moves only
// when the block is replaced or resized, and each move is counted.
class ValueBlock {
 public:
  using value_type = double;
  using iterator = std::vector<double>::iterator;
  using const_iterator = std::vector<double>::const_iterator;

  ValueBlock() = default;
  ValueBlock(const ValueBlock&) = default;
  ValueBlock& operator=(const ValueBlock& other) {
    replace([&] { m_values = other.m_values; });
    return *this;
  }
  ValueBlock& operator=(const std::vector<double>& values) {
    replace([&] { m_values = values; });
    return *this;
  }
  ValueBlock& operator=(std::vector<double>&& values) {
    replace([&] { m_values = std::move(values); });
    return *this;
  }
  void assign(std::size_t n, double x) {
    replace([&] { m_values.assign(n, x); });
  }

  double& operator[](std::size_t i) { return m_values[i]; }
  const double& operator[](std::size_t i) const { return m_values[i]; }
  std::size_t size() const { return m_values.size(); }
  bool empty() const { return m_values.empty(); }
  double* data() { return m_values.data(); }
  const double* data() const { return m_values.data(); }
  iterator begin() { return m_values.begin(); }
  iterator end() { return m_values.end(); }
  const_iterator begin() const { return m_values.begin(); }
  const_iterator end() const { return m_values.end(); }
  operator const std::vector<double>&() const { return m_values; }
  friend bool operator==(const ValueBlock& a, const std::vector<double>& b) {
    return a.m_values == b;
  }

 private:
  template <class Change>
  void replace(Change change) {
    const double* before = m_values.data();
    change();
    if (m_values.data() != before) valueStorageMoves++;
  }

  std::vector<double> m_values;
};

// One variable. Element (r, c) is stored at (r - 1) * csize + (c - 1) of val.
struct VarStruct {
  char name[kMaxNameLength + 1] = {};
  short vtype = 1;          // 1 made by SetSimpleVar or InitVars, 2 by CreateMatrix
  VarStruct* nextvar = nullptr;
  unsigned rsize = 1;
  unsigned csize = 1;
  ValueBlock val;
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
