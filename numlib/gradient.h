// Steepest descent with a line search by quadratic interpolation.
#pragma once

#include <functional>
#include <vector>

enum class GradientStop {
  Tolerance,       // one iteration changed the variables by less than the tolerance
  ZeroGradient,    // the central-difference gradient was exactly zero: a minimum
  IterationLimit,  // kMaxGradientIterations iterations without either
  Stopped,         // a stop request ended the descent
};

struct GradientResult {
  GradientStop stop = GradientStop::Tolerance;
  double lastSum = 0;  // sum of the absolute changes of the last iteration
  double value = 0;    // f at the final point
  int iterations = 0;
};

// Minimises f from p, changing p in place. Each iteration: the gradient G by
// central differences with step 0.01; the direction S = -G / (sum of G(k)^2);
// a bracket along S from the trial step h (1 at first, carried over between
// iterations) in at most 30 halvings or doublings; the step hmin from a
// parabola through the three values; p += hmin * S.
// The iteration goes on while the sum of |hmin * S(j)| is at least gtol, or,
// with continueAtTolerance false, while it is greater than gtol.
// The run is polled before every iteration, and a stop request that f saw
// (dostop) ends the descent after that call of f; p then keeps the last
// point the descent moved it to.
GradientResult GradientDescent(std::vector<double>& p,
                               const std::function<double(const std::vector<double>&)>& f,
                               double gtol, bool continueAtTolerance);
