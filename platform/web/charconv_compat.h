// The page's C++ library (emscripten's libc++) has no std::from_chars for
// floating point. This header, included before every source of the page's
// build, gives the engine one with the behaviour of the native library's:
// the longest prefix in the general format (an optional minus, digits with
// an optional point, an optional exponent; or inf, infinity, nan), correctly
// rounded; result_out_of_range, with the value untouched, when the number
// overflows to infinity or underflows to zero.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
  const double v = strtod(text.c_str(), nullptr);
  const bool isNumber = end > p && (isdigit(static_cast<unsigned char>(*p)) || *p == '.');
  if (isNumber && (isinf(v) || (v == 0 && nonzero))) return {end, errc::result_out_of_range};
  value = v;
  return {end, errc()};
}

}  // namespace std

#define from_chars quorva_from_chars
