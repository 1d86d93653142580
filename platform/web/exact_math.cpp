// Correctly rounded exp, log, pow, sin, cos, atan, asin and acos for the
// page's engine. The desktop program's C library rounds these functions
// correctly (but for cases far rarer than any program meets), the page's
// does not always: its last bit differs for a few percent of arguments, and
// the 20 digits Quorva prints show it. These take their place in the page's
// build, so the page prints what the desktop prints.
//
// Each function is worked out in double-double arithmetic (about 104 bits)
// to an error far below the distance of its result from the nearest
// rounding boundary, and then rounded once. The constants and tables are
// exact_math_tables.h, computed with exact rational arithmetic.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace exact_math {

struct DD {
  double hi, lo;
};

}  // namespace exact_math

#include "platform/web/exact_math_tables.h"

extern "C" int __rem_pio2(double x, double* y);  // the C library's reduction, for huge arguments

namespace exact_math {
namespace {

// ---- Double-double arithmetic ----

inline DD twoSum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

inline DD fastTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

inline DD split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

inline DD twoProd(double a, double b) {
  const double p = a * b;
  const DD x = split(a), y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

inline DD neg(DD a) { return {-a.hi, -a.lo}; }

inline DD add(DD a, DD b) {
  DD s = twoSum(a.hi, b.hi);
  const DD t = twoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = fastTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return fastTwoSum(s.hi, s.lo);
}

inline DD add(DD a, double b) {
  DD s = twoSum(a.hi, b);
  s.lo += a.lo;
  return fastTwoSum(s.hi, s.lo);
}

inline DD mul(DD a, DD b) {
  DD p = twoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return fastTwoSum(p.hi, p.lo);
}

inline DD mul(DD a, double b) {
  DD p = twoProd(a.hi, b);
  p.lo += a.lo * b;
  return fastTwoSum(p.hi, p.lo);
}

inline DD div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = add(a, neg(mul(b, q1)));
  const double q2 = r.hi / b.hi;
  r = add(r, neg(mul(b, q2)));
  const double q3 = r.hi / b.hi;
  return add(fastTwoSum(q1, q2), q3);
}

inline DD sqrtDD(DD a) {  // a > 0
  const double s = std::sqrt(a.hi);
  const DD r = add(a, neg(twoProd(s, s)));
  return fastTwoSum(s, r.hi / (2 * s));
}

inline DD scale(DD a, int e) { return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)}; }

// 2^e for -1022 <= e <= 1023.
inline double powerOfTwo(int e) {
  const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Coefficients that must be held to double-double precision.
constexpr DD kSixth = {0x1.5555555555555p-3, 0x1.5555555555555p-57};
constexpr DD kTwentyFourth = {0x1.5555555555555p-5, 0x1.5555555555555p-59};
constexpr DD kOneHundredTwentieth = {0x1.1111111111111p-7, 0x1.1111111111111p-63};
constexpr DD kThird = {0x1.5555555555555p-2, 0x1.5555555555555p-56};
constexpr DD kFifth = {0x1.999999999999ap-3, -0x1.999999999999ap-57};
constexpr DD kSeventh = {0x1.2492492492492p-3, 0x1.2492492492492p-58};

// ---- Rounding ----

// The double nearest to m * 2^e, also when it is subnormal or overflows.
double finish(DD m, int e) {
  const double u = std::ldexp(m.hi, e);
  if (u == 0 || !std::isfinite(u) || std::fabs(u) >= DBL_MIN) return u;
  // Subnormal: ldexp rounded m.hi alone; the low part may move it by one step.
  const double back = std::ldexp(u, -e);
  const double rest = (m.hi - back) + m.lo;  // what u lacks, in units of 2^-e
  const double step = std::ldexp(0x1p-1074, -e);
  if (std::fabs(rest) > step / 2) return std::nextafter(u, rest > 0 ? HUGE_VAL : -HUGE_VAL);
  return u;
}

// ---- exp ----

// e^x as m * 2^e, for |x.hi| < 746.
void expScaled(DD x, DD& m, int& e) {
  const double kf = std::nearbyint(x.hi * k256ByLn2);
  const long long k = static_cast<long long>(kf);
  DD r = add(x, neg(twoProd(kf, kLn2By256Parts[0])));
  r = add(r, neg(twoProd(kf, kLn2By256Parts[1])));
  r = add(r, neg(twoProd(kf, kLn2By256Parts[2])));
  r = add(r, -kf * kLn2By256Parts[3]);
  const int j = static_cast<int>(((k % 256) + 256) % 256);
  e = static_cast<int>((k - j) / 256);
  // e^r for |r| <= ln 2 / 512: the terms from r^5 on in double.
  const double h = r.hi;
  const double tail = 1.0 / 120 + h * (1.0 / 720 + h * (1.0 / 5040 + h * (1.0 / 40320 + h * (1.0 / 362880))));
  DD p = add(kTwentyFourth, h * tail);
  p = add(mul(p, r), kSixth);
  p = add(mul(p, r), 0.5);
  p = add(mul(p, r), 1.0);
  p = add(mul(p, r), 1.0);
  m = mul(kExp2Table[j], p);
}

// ---- log ----

// log(x) for a positive, finite, normal x.
DD logDD(double x) {
  int e;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2;
    e--;
  }
  DD lm;
  const double f = m - 1;  // exact
  if (std::fabs(f) < 0x1p-5) {
    // log(1 + f) = 2 atanh(u), u = f / (2 + f), by its series.
    const DD u = div({f, 0}, add({2, 0}, f));
    const DD u2 = mul(u, u);
    const double g = u2.hi;
    const double tail = 1.0 / 9 + g * (1.0 / 11 + g * (1.0 / 13 + g * (1.0 / 15 + g / 17)));
    DD p = add(kSeventh, g * tail);
    p = add(mul(p, u2), kFifth);
    p = add(mul(p, u2), kThird);
    p = add(mul(p, u2), 1.0);
    lm = mul(mul(u, p), 2.0);
  } else {
    // A double approximation y of log m, then log m = y + log(m e^-y).
    const double s = (m - 1) / (m + 1), s2 = s * s;
    const double y =
        2 * s *
        (1 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13 +
        s2 * (1.0 / 15 + s2 * (1.0 / 17 + s2 * (1.0 / 19 + s2 * (1.0 / 21 + s2 / 23)))))))))));
    DD em;
    int ee;
    expScaled({-y, 0}, em, ee);
    const DD t = scale(mul(em, m), ee);
    const DD d = add(t, -1.0);
    lm = add(add({y, 0}, d), -0.5 * d.hi * d.hi);
  }
  if (e == 0) return lm;
  const double ef = e;
  DD le = add(twoProd(ef, kLn2Parts[0]), twoProd(ef, kLn2Parts[1]));
  le = add(le, twoProd(ef, kLn2Parts[2]));
  le = add(le, ef * kLn2Parts[3]);
  return add(le, lm);
}

// ---- sin and cos ----

// x - n pi/2 with n's lowest bits.
DD reduce(double x, int& quadrant) {
  if (std::fabs(x) < 0x1p26) {
    const double nf = std::nearbyint(x * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(nf) & 3);
    DD r = twoSum(x, -nf * kHalfPiParts[0]);
    for (int i = 1; i < 7; i++) r = add(r, -nf * kHalfPiParts[i]);
    return add(r, -nf * kHalfPiParts[7]);
  }
  double y[2];
  quadrant = __rem_pio2(x, y) & 3;
  return fastTwoSum(y[0], y[1]);
}

// sin r and cos r for |r| <= pi/4 (and a little more).
void sinCos(DD r, DD& s, DD& c) {
  const bool negative = r.hi < 0;
  if (negative) r = neg(r);
  const int i = static_cast<int>(std::nearbyint(r.hi * 64));
  const DD d = add(r, -i / 64.0);
  const DD d2 = mul(d, d);
  const double g = d2.hi;
  const double sinTail = g * (-1.0 / 5040 + g * (1.0 / 362880 - g / 39916800));
  DD ps = add(kOneHundredTwentieth, sinTail);
  ps = add(mul(ps, d2), neg(kSixth));
  ps = add(mul(ps, d2), 1.0);
  const DD sd = mul(d, ps);
  const double cosTail = g * (-1.0 / 720 + g * (1.0 / 40320 - g / 3628800));
  DD pc = add(kTwentyFourth, cosTail);
  pc = add(mul(pc, d2), -0.5);
  const DD cd = add(mul(pc, d2), 1.0);
  s = add(mul(kSinTable[i], cd), mul(kCosTable[i], sd));
  c = add(mul(kCosTable[i], cd), neg(mul(kSinTable[i], sd)));
  if (negative) s = neg(s);
}

double sinOrCos(double x, bool cosine) {
  if (!std::isfinite(x)) return x - x;
  if (!cosine && std::fabs(x) < 0x1p-26) return x == 0 ? x : x - x * 0x1p-60;  // x, rounded as x - x^3/6
  int quadrant = 0;
  const DD r = std::fabs(x) <= 0x1.921fb54442d18p-1 ? DD{x, 0} : reduce(x, quadrant);
  DD s, c;
  sinCos(r, s, c);
  if (cosine) quadrant = (quadrant + 1) & 3;
  switch (quadrant) {
    case 0: return s.hi;
    case 1: return c.hi;
    case 2: return -s.hi;
    default: return -c.hi;
  }
}

// ---- atan ----

// atan a for 0 <= a.hi <= 1.
DD atanUnit(DD a) {
  const int i = static_cast<int>(std::nearbyint(a.hi * 32));
  const double b = i / 32.0;
  // atan a = atan b + atan u, u = (a - b) / (1 + a b)
  const DD u = div(add(a, -b), add(mul(a, b), 1.0));
  const DD u2 = mul(u, u);
  const double g = u2.hi;
  const double tail = 1.0 / 9 + g * (-1.0 / 11 + g * (1.0 / 13 - g / 15));
  DD p = add(neg(kSeventh), g * tail);
  p = add(mul(p, u2), kFifth);
  p = add(mul(p, u2), neg(kThird));
  p = add(mul(p, u2), 1.0);
  return add(kAtanTable[i], mul(u, p));
}

// atan y/x for x > 0, y >= 0, both double-double.
DD atanQuotient(DD y, DD x) {
  if (y.hi <= x.hi) return atanUnit(div(y, x));
  return add(kHalfPi, neg(atanUnit(div(x, y))));
}

// ---- pow ----

bool isInteger(double y) { return std::trunc(y) == y; }
bool isOddInteger(double y) { return isInteger(y) && std::fabs(y) < 0x1p53 && std::fmod(y, 2) != 0; }

// x^y for integers whose exact power fits in 127 bits: the exact value rounded once.
bool exactIntegerPower(double x, double y, double& result) {
  if (!isInteger(x) || !isInteger(y) || y < 3 || y > 127 || std::fabs(x) >= 0x1p63) return false;
  const bool negative = x < 0 && isOddInteger(y);
  unsigned __int128 base = static_cast<unsigned __int128>(static_cast<unsigned long long>(std::fabs(x)));
  unsigned __int128 p = 1;
  const unsigned __int128 limit = static_cast<unsigned __int128>(1) << 126;
  for (int k = 0; k < static_cast<int>(y); k++) {
    if (base != 0 && p > limit / base) return false;
    p *= base;
  }
  result = negative ? -static_cast<double>(p) : static_cast<double>(p);
  return true;
}

// e^(y l) for the double-double logarithm l of a positive x.
double powFromLog(DD l, double y) {
  const double approximate = l.hi * y;
  if (approximate > 712) return HUGE_VAL;
  if (approximate < -748) return 0;
  const DD z = mul(l, y);
  if (z.hi > 710) return HUGE_VAL;
  if (z.hi < -746) return 0;
  DD m;
  int e;
  expScaled(z, m, e);
  return finish(m, e);
}

double normalised(double x, int& e) {  // a subnormal scaled into the normal range
  e = 0;
  if (std::fabs(x) < DBL_MIN) {
    e = -64;
    return x * 0x1p64;
  }
  return x;
}

// ---- Fast paths ----
//
// Each works the result out as hi + lo to about 2^-64 of it, and returns it
// when rounding hi + lo to a double cannot depend on that error (all but a
// few arguments in a thousand); otherwise the double-double path above decides.

constexpr double kFastError = 0x1p-62;

// hi + lo rounded, when every value within the error bound rounds the same.
inline bool decided(double hi, double lo, double bound, double& out) {
  const double y = hi + lo;
  if (y != hi + (lo + bound) || y != hi + (lo - bound)) return false;
  out = y;
  return true;
}

// e^(x + xl), for |x| < 746, when its rounding is decided with the relative error bound.
bool fastExpChecked(double x, double xl, double bound, double& out) {
  const double kf = std::nearbyint(x * k256ByLn2);
  const long long k = static_cast<long long>(kf);
  const double t = x - kf * kLn2By256Parts[0];  // exact
  const DD r1 = twoSum(t, -kf * kLn2By256Parts[1]);
  const double rh = r1.hi, rl = r1.lo - kf * kLn2By256Parts[2] + xl;
  // e^r = 1 + rh + ql
  const double ql = rl + rh * rl +
                    rh * rh * (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720)))));
  const int j = static_cast<int>(k & 255);
  const int e = static_cast<int>(k >> 8);
  if (e < -1021 || e > 1022) return false;  // near underflow or overflow: the careful path
  const DD T = kExp2Table[j];
  // T (1 + q) = T.hi + (T.hi q + T.lo (1 + q)), q = rh + ql: q is below 2^-9,
  // so the sum's error stays below 2^-61 of T, within the bound.
  const double q = rh + ql;
  const double lo = T.hi * q + T.lo * (1 + q);
  double y;
  if (!decided(T.hi, lo, bound * T.hi, y)) return false;
  out = y * powerOfTwo(e);  // exact: the result is normal
  return true;
}

bool fastExp(double x, double xl, double& out) { return fastExpChecked(x, xl, 4 * kFastError, out); }

// log x as hi + lo, for a positive, finite, normal x away from 1.
bool fastLog(double x, double& hi, double& lo) {
  // x = m 2^e with m in [sqrt 1/2, sqrt 2), read from its bits (x is normal)
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int e = static_cast<int>((bits >> 52) & 0x7ff) - 1022;
  bits = (bits & 0x000fffffffffffffULL) | 0x3fe0000000000000ULL;  // [0.5, 1)
  double m;
  std::memcpy(&m, &bits, sizeof m);
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2;
    e--;
  }
  if (std::fabs(m - 1) < 0x1p-5) return false;
  const double s = (m - 1) / (m + 1), s2 = s * s;
  const double y =
      2 * s *
      (1 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13 +
      s2 * (1.0 / 15 + s2 * (1.0 / 17 + s2 * (1.0 / 19 + s2 * (1.0 / 21 + s2 / 23)))))))))));
  // m e^-y = 1 + delta
  const double kf = std::nearbyint(-y * k256ByLn2);
  const long long k = static_cast<long long>(kf);
  const double t = -y - kf * kLn2By256Parts[0];
  const DD r1 = twoSum(t, -kf * kLn2By256Parts[1]);
  const double rh = r1.hi, rl = r1.lo - kf * kLn2By256Parts[2];
  const double ql = rl + rh * rl +
                    rh * rh * (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720)))));
  const int j = static_cast<int>(k & 255);
  const int ee = static_cast<int>(k >> 8);
  const DD T = kExp2Table[j];
  const DD p = twoProd(T.hi, rh);
  const DD q = fastTwoSum(T.hi, p.hi);
  const double ql2 = q.lo + (p.lo + T.hi * ql + T.lo * (1 + rh + ql));
  const double mm = m * powerOfTwo(ee);  // exact
  const DD mq = twoProd(mm, q.hi);
  const double delta = (mq.hi - 1) + (mq.lo + mm * ql2);
  const double logm = delta - 0.5 * delta * delta;
  const double ef = e;
  const DD a = twoSum(ef * kLn2Parts[0], y);
  hi = a.hi;
  lo = a.lo + (ef * kLn2Parts[1] + logm + ef * kLn2Parts[2]);
  return true;
}

// sin x (or cos x) for |x| < 2^26.
bool fastSinOrCos(double x, bool cosine, double& out) {
  double rh = x, rl = 0;
  int quadrant = 0;
  if (std::fabs(x) > 0x1.921fb54442d18p-1) {
    const double nf = std::nearbyint(x * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(nf) & 3);
    const double t = x - nf * kHalfPiParts[0];  // exact
    const DD r1 = twoSum(t, -nf * kHalfPiParts[1]);
    const DD r = fastTwoSum(r1.hi, (r1.lo - nf * kHalfPiParts[2]) - nf * kHalfPiParts[3]);
    rh = r.hi;
    rl = r.lo;
    if (std::fabs(rh) < 0x1p-12) return false;  // much cancelled: the careful path
  }
  if (cosine) quadrant = (quadrant + 1) & 3;
  // quadrant 0: sin r, 1: cos r, 2: -sin r, 3: -cos r
  double sign = quadrant >= 2 ? -1 : 1;
  const bool wantCos = quadrant & 1;
  if (rh < 0) {
    rh = -rh;
    rl = -rl;
    if (!wantCos) sign = -sign;
  }
  const int i = static_cast<int>(std::nearbyint(rh * 64));
  const double dh = rh - i / 64.0;  // exact
  const double dl = rl;
  const double z = dh * dh;
  const double sm = dh * z * (-1.0 / 6 + z * (1.0 / 120 - z / 5040)) + dl;  // sin d - dh
  const double cm = z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z / 40320))) - dh * dl;  // cos d - 1
  const DD S = kSinTable[i], C = kCosTable[i];
  double hi, lo;
  if (!wantCos) {
    // S cos d + C sin d
    const DD p = twoProd(C.hi, dh);
    const DD s = twoSum(S.hi, p.hi);
    hi = s.hi;
    lo = s.lo + (p.lo + S.hi * cm + C.hi * sm + S.lo * (1 + cm) + C.lo * (dh + sm));
  } else {
    // C cos d - S sin d
    const DD p = twoProd(S.hi, dh);
    const DD s = twoSum(C.hi, -p.hi);
    hi = s.hi;
    lo = s.lo + (-p.lo + C.hi * cm - S.hi * sm + C.lo * (1 + cm) - S.lo * (dh + sm));
  }
  double y;
  if (!decided(hi, lo, kFastError * std::fabs(hi), y)) return false;
  out = sign * y;
  return true;
}

}  // namespace
}  // namespace exact_math

using namespace exact_math;

extern "C" {

double exp(double x) {
  if (std::isnan(x)) return x + x;
  if (x > 709.782712893384) return HUGE_VAL;
  if (x < -745.1332191019412) return 0;
  if (std::fabs(x) < 0x1p-54) return 1 + x;
  double fast;
  if (fastExp(x, 0, fast)) return fast;
  DD m;
  int e;
  expScaled({x, 0}, m, e);
  return finish(m, e);
}

double log(double x) {
  if (std::isnan(x)) return x + x;
  if (x < 0) return (x - x) / 0.0;
  if (x == 0) return -HUGE_VAL;
  if (std::isinf(x)) return x;
  double hi, lo, fast;
  if (x >= DBL_MIN && fastLog(x, hi, lo) && decided(hi, lo, kFastError * std::fabs(hi), fast)) return fast;
  int e;
  const double n = normalised(x, e);
  DD l = logDD(n);
  if (e) l = add(l, mul(kLn2, static_cast<double>(e)));
  return l.hi;
}

double pow(double x, double y) {
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    if (ax == 1) return 1;
    return (ax < 1) == (y < 0) ? HUGE_VAL : 0.0;
  }
  if (std::isinf(x)) {
    const bool odd = isOddInteger(y);
    if (x > 0) return y > 0 ? HUGE_VAL : 0.0;
    if (y > 0) return odd ? -HUGE_VAL : HUGE_VAL;
    return odd ? -0.0 : 0.0;
  }
  if (x == 0) {
    const bool odd = isOddInteger(y);
    if (y < 0) return odd ? std::copysign(HUGE_VAL, x) : HUGE_VAL;
    return odd ? x : 0.0;
  }
  if (x < 0 && !isInteger(y)) return (x - x) / (x - x);
  if (x == -1) return isOddInteger(y) ? -1.0 : 1.0;
  if (y == 1) return x;
  if (y == 2) return x * x;
  if (y == -1) return 1 / x;
  if (y == 0.5 && x > 0) return std::sqrt(x);
  double exact;
  if (exactIntegerPower(x, y, exact)) return exact;
  const bool negative = x < 0 && isOddInteger(y);
  const double ax = std::fabs(x);
  double lh, ll;
  if (ax >= DBL_MIN && fastLog(ax, lh, ll)) {
    const double approximate = lh * y;
    if (std::fabs(approximate) < 700) {
      // y log x to about 2^-66 of log x; e^z then has an error of that times
      // |z|, besides the 2^-61 of e^z itself.
      const DD p = twoProd(lh, y);
      const DD z = fastTwoSum(p.hi, p.lo + ll * y);
      double fast;
      if (fastExpChecked(z.hi, z.lo, 4 * kFastError * (1 + std::fabs(approximate)), fast))
        return negative ? -fast : fast;
    }
  }
  int e;
  const double n = normalised(ax, e);
  DD l = logDD(n);
  if (e) l = add(l, mul(kLn2, static_cast<double>(e)));  // x = n 2^e
  const double r = powFromLog(l, y);
  return negative ? -r : r;
}

double sin(double x) {
  double fast;
  if (std::fabs(x) < 0x1p26 && std::fabs(x) >= 0x1p-26 && fastSinOrCos(x, false, fast)) return fast;
  return sinOrCos(x, false);
}

double cos(double x) {
  double fast;
  if (std::fabs(x) < 0x1p26 && fastSinOrCos(x, true, fast)) return fast;
  return sinOrCos(x, true);
}

double atan(double x) {
  if (std::isnan(x)) return x + x;
  if (std::fabs(x) < 0x1p-27) return x == 0 ? x : x - x * 0x1p-60;  // x, rounded as x - x^3/3
  const double a = std::fabs(x);
  // Past 2^60 atan x is pi/2 - 1/x, which rounds to pi/2.
  const DD r = a > 0x1p60 ? kHalfPi : atanQuotient({a, 0}, {1, 0});
  return x < 0 ? -r.hi : r.hi;
}

double asin(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (a > 1) return (x - x) / (x - x);
  if (a < 0x1p-27) return x == 0 ? x : x + x * 0x1p-60;  // x, rounded as x + x^3/6
  // asin a = atan(a / sqrt((1 - a)(1 + a)))
  const DD c = a == 1 ? DD{0, 0} : sqrtDD(mul(add({1, 0}, -a), add({1, 0}, a)));
  const DD r = a == 1 ? kHalfPi : atanQuotient({a, 0}, c);
  return x < 0 ? -r.hi : r.hi;
}

double acos(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (a > 1) return (x - x) / (x - x);
  if (x == 1) return 0;
  if (x == -1) return kPi.hi;
  // acos x = atan(sqrt((1 - x)(1 + x)) / x), in (0, pi)
  const DD s = sqrtDD(mul(add({1, 0}, -x), add({1, 0}, x)));
  if (x == 0) return kHalfPi.hi;
  const DD t = atanQuotient(s, {a, 0});
  return x > 0 ? t.hi : add(kPi, neg(t)).hi;
}

}  // extern "C"
