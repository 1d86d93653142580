// Variable store: lookup, creation and element access with range checks.
#include "engine/variable_store.h"

#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/errors.h"
#include "engine/run_state.h"

VarStruct* firstvar = nullptr;
unsigned varClearGeneration = 0;
unsigned long valueStorageMoves = 0;

namespace {

// Name -> variable, beside the list, so a lookup need not walk it. The list
// stays the order of record (newest first); names are unique, so the index
// gives the same variable the walk would.
std::unordered_map<std::string_view, VarStruct*>& nameIndex() {
  static std::unordered_map<std::string_view, VarStruct*> index;
  return index;
}

VarStruct* newVar(const std::string& name) {
  auto* v = new VarStruct;
  std::size_t n = name.size() < static_cast<std::size_t>(kMaxNameLength) ? name.size()
                                                                          : kMaxNameLength;
  std::memcpy(v->name, name.data(), n);
  v->name[n] = '\0';
  v->nextvar = firstvar;
  firstvar = v;
  nameIndex()[std::string_view(v->name)] = v;
  return v;
}

}  // namespace

long TruncIndex(double value) {
  if (std::isnan(value)) return LONG_MIN / 2;
  if (value >= static_cast<double>(LONG_MAX / 2)) return LONG_MAX / 2;
  if (value <= static_cast<double>(LONG_MIN / 2)) return LONG_MIN / 2;
  return static_cast<long>(value);
}

std::string GetName(const char* text) {
  std::string name;
  if (!text) return name;
  while (*text == ' ') text++;
  while (*text && static_cast<int>(name.size()) < kMaxNameLength &&
         !std::strchr(";: =,", *text))
    name.push_back(*text++);
  return name;
}

VarStruct* LookupVar(std::string_view name) {
  // A record holds 19 characters of a name, as GetName and the evaluator read it.
  if (name.size() > static_cast<std::size_t>(kMaxNameLength)) name = name.substr(0, kMaxNameLength);
  // Statements look the same names up again and again, mostly from the same
  // string: a small memo by the text's address, checked against the record's
  // own name, saves hashing. A record stays valid until the variables are cleared.
  struct Memo {
    VarStruct* var;
    unsigned generation;
  };
  static Memo memo[64];
  Memo& m = memo[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) & 63];
  if (m.var && m.generation == varClearGeneration && std::string_view(m.var->name) == name)
    return m.var;
  auto it = nameIndex().find(name);
  if (it == nameIndex().end()) return nullptr;
  m = {it->second, varClearGeneration};
  return it->second;
}

VarStruct* FindVect(const std::string& name) {
  VarStruct* v = LookupVar(name);
  if (!v) RaiseError(kErrUnknownVariable);
  return v;
}

int GetSimpleVar(const std::string& name, double& value) {
  VarStruct* v = LookupVar(name);
  if (!v) {
    value = 0;
    RaiseError(kErrUnknownVariable);
    return 0;
  }
  value = v->val[0];
  return 1;
}

void SetSimpleVar(const std::string& name, double value) {
  VarStruct* v = LookupVar(name);
  if (!v) {
    v = newVar(name);
    v->vtype = 1;
    v->rsize = v->csize = 1;
    v->val.assign(1, 0.0);
  }
  v->val[0] = value;
}

VarStruct* CreateMatrix(const std::string& name, long rows, long cols) {
  if (rows < 1 || cols < 1 || rows > kMaxBlockValues || cols > kMaxBlockValues ||
      rows * cols > kMaxBlockValues) {
    RaiseError(kErrMatrixSize);
    return nullptr;
  }
  VarStruct* v = LookupVar(name);
  if (!v) v = newVar(name);
  v->rsize = static_cast<unsigned>(rows);
  v->csize = static_cast<unsigned>(cols);
  v->vtype = 2;
  v->val.assign(static_cast<std::size_t>(rows * cols), 0.0);
  return v;
}

double GetVect(const VarStruct* v, long i) {
  if (!v) return 0;
  if (i < 1 || i > static_cast<long>(v->rsize)) {
    RaiseError(kErrIndexRange);
    return 0;
  }
  return v->val[static_cast<std::size_t>(i - 1)];
}

void SetVect(VarStruct* v, long i, double value) {
  if (!v) {
    RaiseError(kErrUnknownVariable);
    return;
  }
  if (i < 1 || i > static_cast<long>(v->rsize)) {
    RaiseError(kErrIndexRange);
    return;
  }
  v->val[static_cast<std::size_t>(i - 1)] = value;
}

double GetMat(const VarStruct* v, long r, long c) {
  if (!v) return 0;
  if (r < 1 || r > static_cast<long>(v->rsize) || c < 1 || c > static_cast<long>(v->csize)) {
    RaiseError(kErrIndexRange);
    return 0;
  }
  return v->val[static_cast<std::size_t>((r - 1) * v->csize + (c - 1))];
}

void SetMat(VarStruct* v, long r, long c, double value) {
  if (!v) return;
  if (r < 1 || r > static_cast<long>(v->rsize) || c < 1 || c > static_cast<long>(v->csize)) {
    RaiseError(kErrIndexRange);
    return;
  }
  v->val[static_cast<std::size_t>((r - 1) * v->csize + (c - 1))] = value;
}

int SetMatrix(const std::string& name, long r, long c, double value) {
  VarStruct* v = LookupVar(name);
  if (!v) {
    RaiseError(kErrIndexRange);
    return 0;
  }
  SetMat(v, r, c, value);
  return 1;
}

unsigned GetVBig(const VarStruct* v) {
  unsigned big = 1;
  if (!v) return big;
  for (unsigned i = 1; i <= v->rsize; i++)
    if (std::fabs(v->val[i - 1]) > 1e-6) big = i;
  return big;
}

void InitVars() {
  SetSimpleVar("pi", 3.141592653589793);
  SetSimpleVar("e", 2.718281828459045);
}

void ClearVars() {
  VarStruct* v = firstvar;
  while (v) {
    VarStruct* next = v->nextvar;
    delete v;
    v = next;
  }
  firstvar = nullptr;
  nameIndex().clear();
  varClearGeneration++;
  valueStorageMoves++;  // the values are gone with their records
  InitVars();
}
