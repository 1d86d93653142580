// Newton's method for n equations in n unknowns, with a forward-difference
// Jacobian solved by Gauss elimination with partial pivoting.
#pragma once

#include <functional>
#include <vector>

// Solves the n x (n + 1) augmented system held row-major in table (column n + 1
// is the right-hand side) into s (resized to n). Rows are exchanged through a
// row-order table, not moved. Returns false on a zero pivot (singular).
bool GaussEl(int n, std::vector<double>& table, std::vector<double>& s);

enum class NewtonStop {
  Converged,       // a step changed the variables by a sum of at most ntol
  IterationLimit,  // kMaxNewtonIterations steps without that
  Singular,        // GaussEl met a zero pivot; x keeps the last point
  Failed,          // Funcs reported failure; x keeps the point it was given
  Stopped,         // a stop request ended the iteration; x keeps the last step taken
};

struct NewtonResult {
  NewtonStop stop = NewtonStop::Converged;
  double lastSum = 0;  // sum of |step| of the last step taken
  int iterations = 0;
};

// Funcs(x, F) computes F(x) (F has x's size); it returns false when the
// evaluation failed, which ends the iteration at once.
using NewtonFuncs = std::function<bool(const std::vector<double>& x, std::vector<double>& F)>;

// Iterates from x, changing it in place. Each step: F0 = F(x); for each j,
// x(j) += h, F1 = F(x), x(j) -= h, F2 = F(x), Jacobian column j = (F1 - F2) / h;
// then solve J s = -F0 and x += s. Repeats while the sum of |s(i)| exceeds ntol.
// The run is polled before every step, and a stop request that Funcs saw
// (dostop) ends the iteration after that call.
NewtonResult SolveNewton(std::vector<double>& x, const NewtonFuncs& funcs, double h,
                         double ntol);
