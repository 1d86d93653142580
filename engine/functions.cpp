// Built-in function library: the 51 functions of the expression language.
#include "engine/functions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/errors.h"
#include "engine/run_state.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// The incomplete gamma series and fraction stop on a relative test; this bounds them.
// For x near a they need about 4 sqrt(a) steps, so above a of about 7e8 the bound
// ends them before the test is met and the value loses accuracy.
constexpr int kMaxGammaIterations = 100000;

// Classic portable linear congruential generator giving 0 .. 32767, started at 1.
std::uint32_t randomState = 1;
int nextRandom() {
  randomState = randomState * 1103515245u + 12345u;
  return static_cast<int>((randomState / 65536u) % 32768u);
}

// A double truncated towards zero to a 16-bit integer (clamped; NaN gives 0).
int toInt16(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 32767.0) return 32767;
  if (x <= -32768.0) return -32768;
  return static_cast<int>(x);
}

double gammln(double x) {
  static const double cof[6] = {76.18009173,   -86.50532033,   24.01409822,
                                -1.231739516, 0.00120858003, -0.00000536382};
  double y = x - 1.0;
  double tmp = y + 5.5;
  tmp -= (y + 0.5) * std::log(tmp);
  double ser = 1.0;
  for (double c : cof) {
    y += 1.0;
    ser += c / y;
  }
  return -tmp + std::log(2.50662827465 * ser);
}

double gammaFunction(double x) {
  if (x >= 0) return std::exp(gammln(x));
  double k = std::floor(-x);
  double g = std::exp(gammln(x + k + 1));
  // Once g is 0 or not finite, further divisions cannot bring it back.
  for (double i = 0; i <= k && g != 0 && std::isfinite(g); i += 1) g /= (x + i);
  return g;
}

double fact(double x) {
  int n = toInt16(std::floor(x));
  if (n <= 0) return 1;
  if (n <= 31) {
    double p = 1;
    for (int i = 2; i <= n; i++) p *= i;
    return p;
  }
  return gammaFunction(n + 1.0);
}

// Series of the incomplete gamma function, used when a + 1 > x.
double gammaSeries(double a, double x) {
  if (x < 0) {
    // The error line is set; the position stays as the evaluator left it.
    errnum = kErrGammaNegative;
    errline = execline;
    return 0;
  }
  if (x == 0) return 0;
  // An infinite argument would never meet the relative test; the value is NaN.
  if (!std::isfinite(a) || !std::isfinite(x)) return NAN;
  double g = gammln(a);
  double ap = a;
  double sum = 1.0 / a;
  double del = sum;
  // For a = 0 (or an a so small that 1 / a overflows) the first term is
  // infinite: the sum stays so and no step can change the value (NaN).
  for (int n = 0; n < kMaxGammaIterations && std::isfinite(sum); n++) {
    ap += 1;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * 1e-7) break;
  }
  return sum * std::exp(-x + a * std::log(x) - g);
}

// Continued fraction of the incomplete gamma function, used otherwise.
double gammaFraction(double a, double x) {
  if (!std::isfinite(a) || !std::isfinite(x)) return NAN;
  // The factor before the fraction decides the value alone when it is NaN
  // (an a for which gammln has no value) or 0 (gammln infinite: a pole of the
  // gamma function); the fraction, slow to converge for small x, is not needed.
  const double scale = -x + a * std::log(x) - gammln(a);
  if (std::isnan(scale)) return std::exp(scale);  // NaN, signed as the product below would be
  if (scale == -INFINITY) return 0;
  double gold = 0, fac = 1, b1 = 1, b0 = 0, a0 = 1, a1 = x, g1 = 0;
  for (int n = 1; n <= kMaxGammaIterations; n++) {
    double ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 > 0) {
      fac = 1.0 / a1;
      g1 = b1 * fac;
      if (std::fabs((g1 - gold) / g1) < 1e-7) break;
      gold = g1;
    }
    // Once a1 has overflowed (or is NaN) every later a1 is NaN or -inf, so
    // g1 keeps the value it has now.
    if (!std::isfinite(a1)) break;
  }
  return std::exp(scale) * g1;
}

double gammp(double a, double x) {
  if (a + 1 > x) return gammaSeries(a, x);
  return 1 - gammaFraction(a, x);
}

double gammq(double a, double x) {
  if (a + 1 > x) return 1 - gammaSeries(a, x);
  return gammaFraction(a, x);
}

// asinh by the logarithm ln(x + sqrt(x*x + 1)) where that is accurate (within
// a few units in the last place for x from 0.5 until x*x overflows); near 0 the
// logarithm of a number close to 1 loses digits, and for x < 0 the sum
// cancels, so small magnitudes take the library function and the sign is
// taken out first.
double inverseHyperbolicSine(double x) {
  double s = std::fabs(x);
  double r = s >= 0.5 && s < 1e150 ? std::log(s + std::sqrt(s * s + 1)) : std::asinh(s);
  return x < 0 ? -r : r;
}

double bessj0(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    double p1 = 57568490574.0 +
                y * (-13362590354.0 +
                     y * (651619640.7 + y * (-11214424.18 + y * (77392.33017 + y * (-184.9052456)))));
    double p2 = 57568490411.0 +
                y * (1029532985.0 + y * (9494680.718 + y * (59272.64853 + y * (267.8532712 + y))));
    return p1 / p2;
  }
  double z = 8.0 / ax, w = z * z, xx = ax - 0.785398164;
  double a = 1.0 + w * (-0.001098628627 +
                        w * (0.00002734510407 + w * (-0.000002073370639 + w * 0.0000002093887211)));
  double b = -0.01562499995 +
             w * (0.0001430488765 +
                  w * (-0.000006911147651 + w * (0.0000007621095161 - w * 0.0000000934935152)));
  return std::sqrt(0.636619772 / ax) * (std::cos(xx) * a - z * std::sin(xx) * b);
}

// The asymptotic factors shared by J1 and Y1.
void bessel1Asymptotic(double w, double& a, double& b) {
  a = 1.0 + w * (0.00183105 +
                 w * (-0.00003516396496 + w * (0.000002457520174 + w * (-0.000000240337019))));
  b = 0.04687499995 +
      w * (-0.0002002690873 +
           w * (0.000008449199096 + w * (-0.00000088228987 + w * 0.000000105787412)));
}

double bessj1(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    double p1 = x * (72362614232.0 +
                     y * (-7895059235.0 +
                          y * (242396853.1 + y * (-2972611.439 + y * (15704.4826 + y * (-30.16036606))))));
    double p2 = 144725228442.0 +
                y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 + y * (376.9991397 + y))));
    return p1 / p2;
  }
  double z = 8.0 / ax, w = z * z, xx = ax - 2.356194491, a, b;
  bessel1Asymptotic(w, a, b);
  double r = std::sqrt(0.636619772 / ax) * (std::cos(xx) * a - z * std::sin(xx) * b);
  return x < 0 ? -r : r;
}

double bessy0(double x) {
  if (x < 8.0) {
    double y = x * x;
    double p1 = -2957821389.0 +
                y * (7062834065.0 +
                     y * (-512359803.6 + y * (10879881.29 + y * (-86327.92757 + y * 228.4622733))));
    double p2 = 40076544269.0 +
                y * (745249964.8 + y * (7189466.438 + y * (47447.2647 + y * (226.1030244 + y))));
    return p1 / p2 + 0.636619772 * bessj0(x) * std::log(x);
  }
  double z = 8.0 / x, w = z * z, xx = x - 0.785398164;
  double a = 1.0 + w * (-0.001098628627 +
                        w * (0.00002734510407 + w * (-0.000002073370639 + w * 0.0000002093887211)));
  double b = -0.01562499995 +
             w * (0.0001430488765 +
                  w * (-0.000006911147651 + w * (0.0000007621095161 + w * (-0.0000000934945152))));
  return std::sqrt(0.636619772 / x) * (std::sin(xx) * a + z * std::cos(xx) * b);
}

double bessy1(double x) {
  if (x < 8.0) {
    double y = x * x;
    double p1 = x * (-4900604943000.0 +
                     y * (1275274390000.0 +
                          y * (-51534381390.0 +
                               y * (734926455.1 + y * (-4237922.726 + y * 8511.937935)))));
    double p2 = 24995805700000.0 +
                y * (424441966400.0 +
                     y * (3733650367.0 + y * (22459040.02 + y * (102042.605 + y * (354.9632885 + y)))));
    return p1 / p2 + 0.636619772 * (bessj1(x) * std::log(x) - 1.0 / x);
  }
  double z = 8.0 / x, w = z * z, xx = x - 2.356194491, a, b;
  bessel1Asymptotic(w, a, b);
  return std::sqrt(0.636619772 / x) * (std::sin(xx) * a + z * std::cos(xx) * b);
}

// Standard normal distribution by Simpson's rule over 4000 intervals.
double ndist(double x) {
  double a, b;
  if (x > 0) {
    a = 0;
    b = std::fmin(x, 10.0);
  } else {
    a = std::fmax(x, -10.0);
    b = 0;
  }
  if (std::isnan(x)) a = b = x;
  const double s = 2.0 / std::sqrt(6.283185307179586);
  const int n = 4000;
  double h = (b - a) / n;
  double sum = 0;
  for (int i = 0; i <= n; i++) {
    double t = a + i * h;
    double w = (i == 0 || i == n) ? s / 2 : (i % 2 == 1 ? 2 * s : s);
    sum += w * std::exp(-t * t / 2);
  }
  double integral = sum * h / 3;
  return x > 0 ? 0.5 + integral : 0.5 - integral;
}

double pdist(double a, double b) {
  double sum = 0;
  double last = std::floor(b);
  double ea = std::exp(-a);
  for (double i = 0; i <= last; i += 1) {
    double term = std::pow(a, i) / fact(i) * ea;
    sum += term;
    // Past the mean the terms only shrink; a zero term or a NaN sum cannot change any more.
    if ((term == 0 && i > a) || std::isnan(sum)) break;
  }
  return sum;
}

// One of these for each row: a and b as the table's arity gives them.
double fnAbs(double x, double) { return std::fabs(x); }
double fnPow(double a, double b) { return std::pow(a, b); }
double fnBessj0(double x, double) { return bessj0(x); }
double fnBessj1(double x, double) { return bessj1(x); }
double fnBessy0(double x, double) { return bessy0(x); }
double fnBessy1(double x, double) { return bessy1(x); }
double fnGammln(double x, double) { return gammln(x); }
double fnGammp(double a, double b) { return gammp(a, b); }
double fnGammq(double a, double b) { return gammq(a, b); }
double fnSqrt(double x, double) { return std::sqrt(x); }
double fnSqr(double x, double) { return x * x; }
double fnSec(double x, double) { return 1 / std::cos(x); }
double fnCosec(double x, double) { return 1 / std::sin(x); }
double fnCot(double x, double) { return std::cos(x) / std::sin(x); }
double fnSinh(double x, double) { return std::sinh(x); }
double fnCosh(double x, double) { return (std::exp(x) + std::exp(-x)) / 2; }
double fnTanh(double x, double) { return std::tanh(x); }
double fnSin(double x, double) { return std::sin(x); }
double fnCos(double x, double) { return std::cos(x); }
double fnAsinh(double x, double) { return inverseHyperbolicSine(x); }
double fnAcosh(double x, double) { return std::log(x + std::sqrt(x * x - 1)); }
double fnTan(double x, double) { return std::sin(x) / std::cos(x); }
double fnAtanh(double x, double) { return std::log((1 + x) / (1 - x)) / 2; }
double fnAtan(double x, double) { return std::atan(x); }
double fnAsin(double x, double) { return std::asin(x); }
double fnAcosec(double x, double) { return std::asin(1 / x); }
double fnAcos(double x, double) { return std::acos(x); }
double fnAsec(double x, double) { return std::acos(1 / x); }
double fnAcot(double x, double) { return kHalfPi - std::atan(x); }
double fnH(double x, double) { return x > 0 ? 1 : 0; }
double fnLn(double x, double) { return std::log(x); }
double fnLog10(double x, double) { return std::log(x) / std::log(10.0); }
double fnExp(double x, double) { return std::exp(x); }
double fnFact(double x, double) { return fact(x); }
double fnRandom(double x, double) {
  int n = toInt16(x);
  int r = nextRandom();
  return static_cast<double>(static_cast<std::int32_t>(n * r) / 32768);
}
double fnDegtorad(double x, double) { return x * kPi / 180; }
double fnRadtodeg(double x, double) { return x * 180 / kPi; }
double fnCube(double x, double) { return (x * x) * x; }
double fnTen(double x, double) { return std::exp(std::log(10.0) * x); }
// Each from the library directly: erf as 1 - erfc cancels near 0, erfc as
// 1 - erf in the tail.
double fnErfc(double x, double) { return std::erfc(x); }
double fnErf(double x, double) { return std::erf(x); }
double fnGamma(double x, double) { return gammaFunction(x); }
double fnNdist(double x, double) { return ndist(x); }
double fnBeta(double a, double b) {
  return gammaFunction(a) * gammaFunction(b) / gammaFunction(a + b);
}
double fnPerm(double a, double b) { return fact(std::floor(a)) / fact(std::floor(a - b)); }
double fnComb(double a, double b) {
  return fact(std::floor(a)) / fact(std::floor(b)) / fact(std::floor(a - b));
}
double fnPdist(double a, double b) { return pdist(a, b); }
double fnInt(double x, double) { return std::floor(x); }

constexpr bool same(const char* a, const char* b) {
  for (; *a || *b; a++, b++)
    if (*a != *b) return false;
  return true;
}

}  // namespace

// ORDER: as FunctionIndex.
constexpr FunctionEntry kFunctions[kFunctionCount] = {
    {"abs", 1, Pure, fnAbs},
    {"pow", 2, Pure, fnPow},
    {"fabs", 1, Pure, fnAbs},
    {"bessj0", 1, Pure, fnBessj0},
    {"bessj1", 1, Pure, fnBessj1},
    {"bessy0", 1, Pure, fnBessy0},
    {"bessy1", 1, Pure, fnBessy1},
    {"gammln", 1, Pure, fnGammln},
    {"gammp", 2, Pure | MayRaise, fnGammp},
    {"gammq", 2, Pure | MayRaise, fnGammq},
    {"sqrt", 1, Pure, fnSqrt},
    {"sqr", 1, Pure, fnSqr},
    {"sec", 1, Pure, fnSec},
    {"cosec", 1, Pure, fnCosec},
    {"cot", 1, Pure, fnCot},
    {"sinh", 1, Pure, fnSinh},
    {"cosh", 1, Pure, fnCosh},
    {"tanh", 1, Pure, fnTanh},
    {"sin", 1, Pure, fnSin},
    {"cos", 1, Pure, fnCos},
    {"asinh", 1, Pure, fnAsinh},
    {"acosh", 1, Pure, fnAcosh},
    {"tan", 1, Pure, fnTan},
    {"atanh", 1, Pure, fnAtanh},
    {"atan", 1, Pure, fnAtan},
    {"asin", 1, Pure, fnAsin},
    {"acosec", 1, Pure, fnAcosec},
    {"acos", 1, Pure, fnAcos},
    {"asec", 1, Pure, fnAsec},
    {"acot", 1, Pure, fnAcot},
    {"h", 1, Pure, fnH},
    {"ln", 1, Pure, fnLn},
    {"log10", 1, Pure, fnLog10},
    {"exp", 1, Pure, fnExp},
    {"fact", 1, Pure, fnFact},
    {"random", 1, Advancing, fnRandom},
    {"degtorad", 1, Pure, fnDegtorad},
    {"radtodeg", 1, Pure, fnRadtodeg},
    {"cube", 1, Pure, fnCube},
    {"ten", 1, Pure, fnTen},
    {"erfc", 1, Pure, fnErfc},
    {"erf", 1, Pure, fnErf},
    {"gamma", 1, Pure, fnGamma},
    {"ndist", 1, Pure, fnNdist},
    {"beta", 2, Pure, fnBeta},
    {"perm", 2, Pure, fnPerm},
    {"comb", 2, Pure, fnComb},
    {"binom", 2, Pure, fnComb},
    {"pdist", 2, Pure, fnPdist},
    {"int", 1, Pure, fnInt},
    {"log", 1, Pure, fnLn},
};

// The indices the evaluators name stand at their rows.
static_assert(same(kFunctions[kFnAbs].name, "abs") && same(kFunctions[kFnFabs].name, "fabs"));
static_assert(same(kFunctions[kFnSqrt].name, "sqrt") && same(kFunctions[kFnSqr].name, "sqr"));
static_assert(same(kFunctions[kFnSin].name, "sin") && same(kFunctions[kFnCos].name, "cos"));
static_assert(same(kFunctions[kFnLn].name, "ln") && same(kFunctions[kFnLog].name, "log"));
static_assert(same(kFunctions[kFnExp].name, "exp") && same(kFunctions[kFnInt].name, "int"));
static_assert(same(kFunctions[kFnRandom].name, "random") && same(kFunctions[kFnH].name, "h"));
static_assert(same(kFunctions[kFnGammp].name, "gammp") && same(kFunctions[kFnGammq].name, "gammq"));

constexpr std::array<const char*, kFunctionCount> Standardfunctionnames = [] {
  std::array<const char*, kFunctionCount> names{};
  for (int i = 0; i < kFunctionCount; i++) names[static_cast<std::size_t>(i)] = kFunctions[i].name;
  return names;
}();

void ResetRandom() { randomState = 1; }
