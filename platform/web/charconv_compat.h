// The page's C++ library (emscripten's libc++) has no std::from_chars and
// std::to_chars for floating point. This header, included before every
// source of the page's build, gives the engine both, with the behaviour of
// the native library's:
// - from_chars: the longest prefix in the general format (an optional minus,
//   digits with an optional point, an optional exponent; or inf, infinity,
//   nan), correctly rounded; result_out_of_range, with the value untouched,
//   when the number overflows to infinity or underflows to zero.
// - to_chars(first, last, double[, format]): the shortest digits that read
//   back as the same double (the nearest such digits when there are
//   several), written as printf's %e, %f or %g would write them; without a
//   format %f or %e, whichever is shorter (%f on a tie). A whole number in %f
//   has all its exact digits.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace std {

template <typename T>
inline from_chars_result quorva_from_chars(const char* first, const char* last, T& value, int base = 10) {
  return from_chars(first, last, value, base);
}

inline from_chars_result quorva_from_chars(const char* first, const char* last, double& value,
                                           chars_format = chars_format::general) {
  const char* p = first;
  if (p < last && *p == '-') p++;
  auto startsWith = [&](const char* at, const char* word) {
    for (; *word; word++, at++)
      if (at >= last || tolower(static_cast<unsigned char>(*at)) != *word) return false;
    return true;
  };
  const char* end = nullptr;
  bool nonzero = false;
  if (startsWith(p, "inf")) {
    end = startsWith(p, "infinity") ? p + 8 : p + 3;
  } else if (startsWith(p, "nan")) {
    end = p + 3;
    if (end < last && *end == '(') {
      const char* q = end + 1;
      while (q < last && (isalnum(static_cast<unsigned char>(*q)) || *q == '_')) q++;
      if (q < last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    bool digits = false;
    for (; q < last && isdigit(static_cast<unsigned char>(*q)); q++) digits = true, nonzero |= *q != '0';
    if (q < last && *q == '.') {
      q++;
      for (; q < last && isdigit(static_cast<unsigned char>(*q)); q++) digits = true, nonzero |= *q != '0';
    }
    if (!digits) return {first, errc::invalid_argument};
    end = q;
    if (q < last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e < last && (*e == '+' || *e == '-')) e++;
      if (e < last && isdigit(static_cast<unsigned char>(*e))) {
        while (e < last && isdigit(static_cast<unsigned char>(*e))) e++;
        end = e;
      }
    }
  }
  const string text(first, end);
  double v = strtod(text.c_str(), nullptr);
  // A NaN keeps no payload, and "-nan" is a negative one.
  if (isnan(v)) v = copysign(numeric_limits<double>::quiet_NaN(), *first == '-' ? -1.0 : 1.0);
  const bool isNumber = end > p && (isdigit(static_cast<unsigned char>(*p)) || *p == '.');
  if (isNumber && (isinf(v) || (v == 0 && nonzero))) return {end, errc::result_out_of_range};
  value = v;
  return {end, errc()};
}

template <typename T>
inline to_chars_result quorva_to_chars(char* first, char* last, T value, int base = 10) {
  return to_chars(first, last, value, base);
}

// The fewest significant digits that read back as a > 0 (finite): printf's
// nearest ones, or a neighbour of them where a's rounding interval is
// lopsided (at a power of two), the nearer of those that read back; with the
// exponent of the first digit.
inline void quorva_shortest_digits(double a, string& digits, int& exponent) {
  char buffer[40];
  digits.clear();
  auto readBack = [](const string& candidate, int candidateExponent) {
    const string t = candidate.substr(0, 1) + "." + candidate.substr(1) + "e" + to_string(candidateExponent);
    return strtod(t.c_str(), nullptr);
  };
  for (int precision = 1; precision <= 17 && digits.empty(); precision++) {
    snprintf(buffer, sizeof buffer, "%.*e", precision - 1, a);
    const char* e = strchr(buffer, 'e');
    string d(buffer, static_cast<size_t>(e - buffer));
    if (d.size() > 1) d.erase(1, 1);  // the point
    const int x = atoi(e + 1);
    if (readBack(d, x) == a) {
      digits = d;
      exponent = x;
      break;
    }
    // The neighbours one unit in the last digit away.
    long double best = HUGE_VALL;
    for (int step : {-1, 1}) {
      string n = d;
      int ne = x;
      int i = static_cast<int>(n.size()) - 1;
      if (step > 0) {
        while (i >= 0 && n[static_cast<size_t>(i)] == '9') n[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
          n = "1" + n.substr(0, n.size() - 1);
          ne++;
        } else {
          n[static_cast<size_t>(i)]++;
        }
      } else {
        while (i >= 0 && n[static_cast<size_t>(i)] == '0') n[static_cast<size_t>(i--)] = '9';
        if (i < 0 || (i == 0 && n[0] == '1' && n.size() == 1)) continue;
        n[static_cast<size_t>(i)]--;
        if (n[0] == '0') {
          n = n.substr(1) + "9";
          ne--;
        }
      }
      if (readBack(n, ne) != a) continue;
      const string t = n.substr(0, 1) + "." + n.substr(1) + "e" + to_string(ne);
      const long double distance = fabsl(strtold(t.c_str(), nullptr) - static_cast<long double>(a));
      if (distance < best) {
        best = distance;
        digits = n;
        exponent = ne;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The digits as %e writes them: d[.ddd]e+XX.
inline string quorva_scientific(const string& digits, int exponent) {
  string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char buffer[8];
  snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', abs(exponent));
  return text + buffer;
}

// The digits as %f writes them; a whole number with all its exact digits.
inline string quorva_fixed(double a, const string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= 0 && count <= exponent + 1) {
    char whole[320];
    snprintf(whole, sizeof whole, "%.0f", a);
    return whole;
  }
  if (exponent >= 0)
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  return "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

// Shortest text in the format; without one, %f or %e, whichever is shorter
// (%f on a tie); general in %f for exponents from -4 to 5, else %e.
inline to_chars_result quorva_to_chars_shortest(char* first, char* last, double value, int format) {
  string text;
  if (signbit(value)) text = "-";
  const double a = fabs(value);
  if (isnan(value)) {
    text += "nan";
  } else if (isinf(value)) {
    text += "inf";
  } else {
    string digits = "0";
    int exponent = 0;
    if (a != 0) quorva_shortest_digits(a, digits, exponent);
    const string scientific = quorva_scientific(digits, exponent);
    const string fixed = quorva_fixed(a, digits, exponent);
    if (format == static_cast<int>(chars_format::scientific)) {
      text += scientific;
    } else if (format == static_cast<int>(chars_format::fixed)) {
      text += fixed;
    } else if (format == static_cast<int>(chars_format::general)) {
      // As the native library does: %f from 1e-4 up to below 1e6.
      text += exponent < 6 && exponent >= -4 ? fixed : scientific;
    } else {
      text += a == 0 ? "0" : fixed.size() <= scientific.size() ? fixed : scientific;
    }
  }
  if (text.size() > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  memcpy(first, text.data(), text.size());
  return {first + text.size(), errc()};
}

inline to_chars_result quorva_to_chars(char* first, char* last, double value) {
  return quorva_to_chars_shortest(first, last, value, -1);
}

inline to_chars_result quorva_to_chars(char* first, char* last, double value, chars_format format) {
  return quorva_to_chars_shortest(first, last, value, static_cast<int>(format));
}

}  // namespace std

#define from_chars quorva_from_chars
#define to_chars quorva_to_chars
