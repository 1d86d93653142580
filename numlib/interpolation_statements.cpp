// The statements cubeinter and laginter: interpolation in two data vectors.
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/analysis_limits.h"
#include "numlib/interpolation.h"
#include "numlib/operands.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

// Names of the spline's work vectors, which stay in the store as 1 x 1 zeros.
const char* const kSplineWorkNames[] = {"$1", "$2", "$3", "$4", "$5", "$6", "$7"};

struct InterpolationInput {
  double X = 0;
  std::string to;
  std::vector<double> x, y;
};

// cubeinter / laginter
// :x expression   the abscissa
// :to name        receives the value
// :xdata name     an existing vector
// :ydata name     an existing vector of the same shape
bool readInterpolationBlock(InterpolationInput& in) {
  std::string xname, yname;
  if (!ReadKeyValue(":x ", in.X)) return false;
  if (!ReadKeyName(":to ", in.to)) return false;
  if (!ReadKeyName(":xdata ", xname)) return false;
  const VarStruct* xv = FindVect(xname);
  if (!xv) return false;
  if (!ReadKeyName(":ydata ", yname)) return false;
  const VarStruct* yv = FindVect(yname);
  if (!yv) return false;
  if (!SizesFit(xv->rsize == yv->rsize && xv->csize == yv->csize && xv->csize == 1)) return false;
  in.x = xv->val;
  in.y = yv->val;
  return true;
}

// Turns a failed status into its error; true when the value can be reported.
bool statusAccepted(InterpolationStatus status) {
  switch (status) {
    case InterpolationStatus::Ok:
      return true;
    case InterpolationStatus::TooFewPoints:
      RaiseError(kErrIndexRange);
      return false;
    case InterpolationStatus::RepeatedAbscissa:
      RaiseError(kErrRepeatedAbscissa);
      return false;
    case InterpolationStatus::NotIncreasing:
      RaiseError(kErrAbscissaOrder);
      return false;
    case InterpolationStatus::Stopped:
      return false;
  }
  return false;
}

void report(const InterpolationInput& in, const char* title, double value) {
  SetSimpleVar(in.to, value);
  AppLine(OutStatus, title);
  AppNum(OutStatus, value);
}

}  // namespace

void cubeinter() {
  done = 1;
  InterpolationInput in;
  if (!readInterpolationBlock(in)) return;
  double value = 0;
  bool ok = statusAccepted(NaturalCubicSpline(in.x, in.y, in.X, value));
  if (ok) report(in, "Natural cubic spline interpolation value:", value);
  for (const char* name : kSplineWorkNames) CreateMatrix(name, 1, 1);
}

// Stopped: the :to variable is not written and nothing is printed.
void laginter() {
  done = 1;
  StatementStop stop;
  InterpolationInput in;
  if (!readInterpolationBlock(in)) return;
  double value = 0;
  InterpolationStatus status = LagrangeInterpolation(in.x, in.y, in.X, value);
  if (stop.stopped()) return;
  if (statusAccepted(status)) report(in, "Lagrange interpolation value:", value);
}
