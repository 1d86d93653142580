// Fixed-step Runge-Kutta against differential equations with exact solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numlib/rk4.h"

namespace {

using Exact = std::function<std::vector<double>(double t)>;

// One initial value problem on 0 to b. The slopes write dy/dt into k, and exact must return as
// many components as the slopes use, because its value at 0 also sets the size of y.
struct OdeCase {
  const char* name;
  SlopeFunction slopes;
  Exact exact;  // the solution; its value at t = 0 is the initial value
  double b;
  // Keep this a multiple of 4: the error test runs with a quarter and a half of it, and a
  // truncated quotient would spoil the ratio of 2 between the step sizes.
  long steps;
  // Absolute bound on the error of each component at t = b, for the full number of steps.
  double tol;
};

const OdeCase kCases[] = {
    {"growth",
     [](double, bool, const std::vector<double>& y, std::vector<double>& k) { k[0] = y[0]; },
     [](double t) { return std::vector<double>{std::exp(t)}; }, 1, 100, 1e-9},
    {"gaussian decay",
     [](double t, bool, const std::vector<double>& y, std::vector<double>& k) {
       // Depends on t as well as y, so a stage evaluated at the wrong abscissa would show up in
       // the result.
       k[0] = -2 * t * y[0];
     },
     [](double t) { return std::vector<double>{std::exp(-t * t)}; }, 2, 200, 1e-8},
    {"oscillator",
     [](double, bool, const std::vector<double>& y, std::vector<double>& k) {
       k[0] = y[1];
       k[1] = -y[0];
     },
     [](double t) { return std::vector<double>{std::sin(t), std::cos(t)}; }, 10, 1000, 1e-8},
    {"three in a chain",
     [](double, bool, const std::vector<double>& y, std::vector<double>& k) {
       k[0] = -y[0];
       k[1] = y[0] - y[1];
       k[2] = y[1] - y[2];
     },
     [](double t) {
       double e = std::exp(-t);
       return std::vector<double>{e, t * e, t * t / 2 * e};
     },
     3, 300, 1e-9},
    {"two oscillators as four equations",
     [](double, bool, const std::vector<double>& y, std::vector<double>& k) {
       k[0] = y[1];
       k[1] = -y[0];
       k[2] = y[3];
       // The second pair is sin(2t) / 2 and its derivative cos(2t), whose own slope is -2 sin(2t),
       // that is -4 times the first of the pair.
       k[3] = -4 * y[2];
     },
     [](double t) {
       return std::vector<double>{std::cos(t), -std::sin(t), std::sin(2 * t) / 2,
                                  std::cos(2 * t)};
     },
     5, 2000, 1e-8},
    {"five rates",
     [](double, bool, const std::vector<double>& y, std::vector<double>& k) {
       for (std::size_t i = 0; i < 5; i++) k[i] = -static_cast<double>(i + 1) * y[i];
     },
     [](double t) {
       std::vector<double> v(5);
       for (std::size_t i = 0; i < 5; i++) v[i] = std::exp(-static_cast<double>(i + 1) * t);
       return v;
     },
     1, 400, 1e-9},
    {"stiff-ish relaxation to cos t",
     [](double t, bool, const std::vector<double>& y, std::vector<double>& k) {
       k[0] = -50 * (y[0] - std::cos(t));
     },
     [](double t) {
       // Putting A cos t + B sin t into y' + 50y = 50 cos t gives A = 50B and B = 50 / 2501, so A
       // = 2500 / 2501. The exponential term makes the value at t = 0 zero.
       double c = 2500.0 / 2501;
       return std::vector<double>{c * std::cos(t) + 50.0 / 2501 * std::sin(t) -
                                  c * std::exp(-50 * t)};
     },
     1, 1000, 1e-8},
};

// Integrates from t = 0 to c.b in equal steps. RungeKutta4 advances y in place, so the initial
// value taken from exact becomes the returned solution. tEnd, if not null, receives the last t
// reported to the step callback, or 0 if none was.
std::vector<double> solve(const OdeCase& c, long steps, double* tEnd = nullptr) {
  std::vector<double> y = c.exact(0);
  double last = 0;
  RungeKutta4(
      c.slopes, [&last](double t, const std::vector<double>&) { last = t; }, 0,
      c.b / static_cast<double>(steps), steps, y);
  if (tEnd) *tEnd = last;
  return y;
}

TEST(RungeKutta4, AgreesWithExactSolutions) {
  for (const OdeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    double tEnd = 0;
    std::vector<double> y = solve(c, c.steps, &tEnd);
    std::vector<double> exact = c.exact(c.b);
    // Compared with a margin because a step such as 1 / 100 has no exact binary form.
    EXPECT_NEAR(tEnd, c.b, 1e-9);
    for (std::size_t i = 0; i < y.size(); i++) EXPECT_NEAR(y[i], exact[i], c.tol);
  }
}

TEST(RungeKutta4, ErrorFallsWithTheFourthPowerOfTheStep) {
  for (const OdeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> exact = c.exact(c.b);
    // The runs use fewer steps than the case lists so that the method's own error stays far above
    // rounding, which does not shrink with the step. Only the first component is compared.
    double coarse = std::fabs(solve(c, c.steps / 4)[0] - exact[0]);
    double fine = std::fabs(solve(c, c.steps / 2)[0] - exact[0]);
    // Halving the step divides the error by about 16.
    EXPECT_GT(coarse / fine, 12);
    // Fourth order predicts 2^4 = 16; the bounds leave room for higher-order terms. A third-order
    // method would give about 8 and fail the lower one.
    EXPECT_LT(coarse / fine, 20);
  }
}

TEST(RungeKutta4, TenStepsOfGrowthFromTheDescription) {
  std::vector<double> y{1};
  // Relies on growth staying first in kCases. A step of 0.1 multiplies y by 1 + 0.1 + 0.1^2/2 +
  // 0.1^3/6 + 0.1^4/24 = 1.10517083, and ten of them give 2.71827974. That is about 2e-6 below e,
  // so the tight bound checks the method's own result, not the true solution.
  RungeKutta4(kCases[0].slopes, [](double, const std::vector<double>&) {}, 0, 0.1, 10, y);
  EXPECT_NEAR(y[0], 2.71827974, 5e-9);
}

TEST(RungeKutta4, StagesAndTheirAbscissas) {
  std::vector<double> ts;
  std::vector<bool> same;
  auto slopes = [&](double t, bool sameAbscissa, const std::vector<double>&,
                    std::vector<double>& k) {
    ts.push_back(t);
    same.push_back(sameAbscissa);
    k[0] = 1;
  };
  std::vector<double> reported;
  std::vector<double> y{0};
  RungeKutta4(
      slopes, [&](double t, const std::vector<double>& v) { reported.push_back(t + 100 * v[0]); },
      1, 0.5, 2, y);
  EXPECT_EQ(ts, (std::vector<double>{1, 1.25, 1.25, 1.5, 1.5, 1.75, 1.75, 2}));
  // The flag is true only for the third stage, which shares its midpoint with the second. The
  // fifth call repeats t = 1.5 from the fourth, yet starts a new step and gets false.
  EXPECT_EQ(same, (std::vector<bool>{false, false, true, false, false, false, true, false}));
  // Each report packs t and y into one number: with slope 1 and step 0.5, y is 0.5 at t = 1.5 and
  // 1 at t = 2. Reports come after a step, so the start at t = 1 is absent.
  EXPECT_EQ(reported, (std::vector<double>{1.5 + 50, 2 + 100}));
}

TEST(RungeKutta4, StagesReuseTheirBuffersAndTakeALambdaDirectly) {
  // The slopes of every step go into the same four buffers, and the stage
  // values into one more: nothing is allocated once the steps begin.
  std::vector<const double*> outs, ins;
  long calls = 0;
  auto slopes = [&](double, bool, const std::vector<double>& v, std::vector<double>& k) {
    if (calls++ < 4) {
      outs.push_back(k.data());
      ins.push_back(v.data());
    } else {
      // calls has already been incremented, so calls - 1 is the zero-based call: the fifth call
      // gives 4 % 4 = 0 and is compared with the first stage.
      EXPECT_EQ(k.data(), outs[static_cast<std::size_t>((calls - 1) % 4)]);
      EXPECT_EQ(v.data(), ins[static_cast<std::size_t>((calls - 1) % 4)]);
    }
    k[0] = -v[0];
    k[1] = v[0] - v[1];
  };
  std::vector<double> y{1, 0};
  const double* const yData = y.data();
  long steps = 0;
  // The step callback counts only those reports that hand over y's own storage, so the 50 expected
  // below also shows that no copy is passed.
  EXPECT_TRUE(RungeKutta4(
      slopes, [&](double, const std::vector<double>& v) { steps += v.data() == yData; }, 0, 0.01,
      50, y));
  EXPECT_EQ(calls, 200);
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(ins[0], yData);  // the first stage reads y itself
  EXPECT_EQ(ins[1], ins[2]);
  EXPECT_EQ(ins[2], ins[3]);
  // Later stages work away from y, which has to keep the value at the start of the step until all
  // four slopes are known.
  EXPECT_NE(ins[1], yData);
  // The same steps through std::function give the same bits.
  const SlopeFunction chain = [](double, bool, const std::vector<double>& v,
                                 std::vector<double>& k) {
    k[0] = -v[0];
    k[1] = v[0] - v[1];
  };
  const StepFunction ignore = [](double, const std::vector<double>&) {};
  std::vector<double> z{1, 0};
  EXPECT_TRUE(RungeKutta4(chain, ignore, 0, 0.01, 50, z));
  EXPECT_EQ(y, z);
}

}  // namespace
