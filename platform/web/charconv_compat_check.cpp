// Checks charconv_compat.h against the native C++ library: to_chars of
// doubles (random bit patterns, powers of two, decimal fractions, edges) and
// from_chars of number texts (random and edge cases) must give the same
// characters, the same end and outcome, and the same bits. Built natively by
// tests/program/check_charconv_compat.sh. COUNT on the command line sets the
// number of random cases.
#include "platform/web/charconv_compat.h"

#undef from_chars
#undef to_chars

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Counts mismatches, not cases: one double can add up to four, one for the plain call and one for
// each format.
int failures = 0;

// Prints the first ten mismatches and only counts the rest, so a systematic error does not flood
// the output.
void fail(const std::string& what) {
  if (failures++ < 10) std::printf("%s\n", what.c_str());
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, which == on doubles would not.
std::uint64_t bitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void checkTo(double v) {
  // The longest texts are %f ones near the ends of the range: -5e-324 takes 327 characters, so 400
  // leaves room.
  char mine[400], native[400];
  const auto a = std::quorva_to_chars(mine, mine + sizeof mine, v);
  // Reaches the native function only because the header's macros are undefined above; with them in
  // force both calls would run the same code.
  const auto b = std::to_chars(native, native + sizeof native, v);
  const std::string x(mine, a.ptr), y(native, b.ptr);
  if (x != y || a.ec != b.ec) fail("to_chars(" + y + "): " + x);
  for (std::chars_format f : {std::chars_format::scientific, std::chars_format::fixed, std::chars_format::general}) {
    const auto c = std::quorva_to_chars(mine, mine + sizeof mine, v, f);
    const auto d = std::to_chars(native, native + sizeof native, v, f);
    const std::string z(mine, c.ptr), w(native, d.ptr);
    if (z != w || c.ec != d.ec) fail("to_chars(" + w + ", format " + std::to_string(static_cast<int>(f)) + "): " + z);
  }
}

void checkFrom(const std::string& text) {
  // Both start from the same arbitrary value, so a parser that writes to it on a failed parse
  // shows up in the bit comparison.
  double mine = 12345, native = 12345;
  const auto a = std::quorva_from_chars(text.data(), text.data() + text.size(), mine);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), native);
  if (a.ptr != b.ptr || a.ec != b.ec || bitsOf(mine) != bitsOf(native)) fail("from_chars(\"" + text + "\") differs");
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  // The fixed seed makes each run with the same COUNT test the same cases.
  std::mt19937_64 rng(24);
  const double edges[] = {0.0, -0.0, 1, -1, 0.1, 0.3, 1e21, 1e22, 1e23, 123456789012345680.0, 1e-5, 1e-4,
                          5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 9007199254740993.0,
                          1e15, 1e16, 1e17, 12345.678, 0.000123, HUGE_VAL, -HUGE_VAL, NAN, -NAN, 2.5e-7};
  for (double v : edges) checkTo(v);
  for (int i = 0; i < count; i++) {
    const std::uint64_t r = rng();
    double v;
    if (i % 3 == 0) {
      std::memcpy(&v, &r, sizeof v);
    } else if (i % 3 == 1) {
      // Exponents run from -1074, the smallest subnormal, to 1015. Powers of two have the lopsided
      // rounding intervals that quorva_shortest_digits treats specially.
      v = std::ldexp(1.0, static_cast<int>(r % 2090) - 1074);
    } else {
      // For r % 1000000 = 123456, r % 25 is 6, which gives 0.123456.
      v = static_cast<double>(r % 1000000) / std::pow(10.0, static_cast<double>(r % 25));
    }
    checkTo(v);
  }
  const std::vector<std::string> texts = {"123", "1.5e300", "1e-400", "-0", " 1", "+1", ".5", "5.", "1e", "1e+", "1e+5x",
                                          "inf", "-inf", "infinity", "INF", "infx", "nan", "-nan", "nan(123)",
                                          "nan(", "0x10", "1.7976931348623159e308", "2.4703282292062327e-324",
                                          "2.4703282292062328e-324", "4.9406564584124654e-324", "", "-", ".",
                                          "-.5e-3", "00012", "1..2", "1e1e1", "9999999999999999999999999",
                                          "123456789012345678901234567890e-10", "1E5", "1e310", "-1e-330"};
  for (const std::string& t : texts) checkFrom(t);
  const char alphabet[] = "0123456789.e-+";
  for (int i = 0; i < count; i++) {
    std::string t;
    const int n = static_cast<int>(rng() % 14) + 1;
    // 14 is the alphabet's length without its terminating null.
    for (int k = 0; k < n; k++) t += alphabet[rng() % 14];
    checkFrom(t);
  }
  // 63 is the 26 edges plus the 37 fixed texts; it must change with either list.
  std::printf("%d differences in %d cases\n", failures, 2 * count + 63);
  return failures ? 1 : 0;
}
