// The statements numdif and numdif2: a derivative of a kept expression at the
// current value of one variable.
#include <string>

#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/block_keys.h"
#include "numlib/derivatives.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

constexpr double kDefaultTolerance = 1e-7;
constexpr double kDefaultStep = 0.1;

// numdif / numdif2
// :eq expression
// :vary name      an existing real; its value is the point
// :to name        receives the estimate
// Stopped: the :vary variable keeps the last point stored (it is not set back
// to the point), the :to variable is not written and nothing more is printed.
void derivativeStatement(DerivativeOrder order) {
  done = 1;
  StatementStop stop;
  std::string expression, vary, to;
  if (!ReadKeyText(":eq ", expression)) return;
  if (!ReadKeyName(":vary ", vary)) return;
  if (!ReadKeyName(":to ", to)) return;
  double x0 = 0;
  if (!GetSimpleVar(vary, x0)) return;
  KeptExpression kept(expression);
  StoredVariable variable(vary);
  kept.evaluate();
  if (errnum) return;

  double itol = GetSetting("itol", kDefaultTolerance);
  const char* stepName = order == DerivativeOrder::First ? "hinit" : "h2init";
  double h = GetSetting(stepName, kDefaultStep);
  // Only an exact 0 is replaced; a negative step is used as it is.
  if (h == 0) h = kDefaultStep;
  AppLine(OutStatus, "Using an initial h value of");
  AppNum(OutStatus, h);
  if (errnum) return;

  DerivativeEstimate estimate = RichardsonDerivative(
      [&](double x) { return ff(variable, kept, x); }, x0, h, itol, order);
  if (stop.stopped()) return;

  SetSimpleVar(vary, x0);
  AppLine(OutStatus, "");
  AppLine(OutStatus, order == DerivativeOrder::First ? "The derivative is approximately:"
                                                     : "The second derivative is approximately:");
  AppNum(OutStatus, estimate.value);
  SetSimpleVar(to, estimate.value);
  AppLine(OutStatus, "The error involved is about");
  AppNum(OutStatus, estimate.err);
  if (estimate.limitReached) {
    // The same advice for numdif2, although its step is h2init.
    AppLine(OutStatus, "");
    AppLine(OutStatus,
            "** WARNING!!! The derivative could not be computed to the required accuracy!");
    AppLine(OutStatus, "** Try using a different (smaller?) value for 'hinit'.");
  }
}

}  // namespace

void numdif() { derivativeStatement(DerivativeOrder::First); }

void numdif2() { derivativeStatement(DerivativeOrder::Second); }
