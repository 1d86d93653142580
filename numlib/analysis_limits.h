// Capacities and iteration bounds of the statements that
// differentiate, integrate, interpolate and find roots of a kept expression,
// and the iteration bound of the polynomial root searches.
#pragma once

// numdif and numdif2: halvings of the step (the table has kMaxHalvings + 1 rows).
inline constexpr int kMaxHalvings = 20;

// integrate: levels of interval halving. Level k evaluates 2^(k-1) new points,
// so this bound (about a million evaluations in all) is what keeps an
// unreachable tolerance from running on for ever.
inline constexpr int kMaxRombergLevels = 20;
// integrate: the fourth level is the first whose change is trusted.
inline constexpr int kMinRombergLevels = 4;

// rk4: equations (groups of :d, :initial and :eq lines) and steps.
inline constexpr int kMaxRk4Equations = 50;
inline constexpr long kMaxRk4Steps = 1000000;

// secant, newtonr, bisection and regula, and each Newton or Bairstow search of
// the polynomial root statements: iterations before giving up.
inline constexpr int kMaxRootIterations = 10000;

