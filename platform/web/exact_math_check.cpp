// Checks exact_math.cpp against correctly rounded results: reads lines
// "FUNCTION X [Y] RESULT" (hexadecimal doubles, exact_math_cases.txt) from
// standard input and reports every result that differs. Built natively by
// tests/program/check_exact_math.sh, with the functions renamed (quorva_exp
// for exp ...) so that they stand beside the C library's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
double quorva_exp(double);
double quorva_log(double);
double quorva_pow(double, double);
double quorva_sin(double);
double quorva_cos(double);
double quorva_atan(double);
double quorva_asin(double);
double quorva_acos(double);
// The huge-argument reduction of the page's C library, not needed by the cases.
int __rem_pio2(double, double* y);
int __rem_pio2(double, double* y) {
  y[0] = y[1] = 0;
  return 0;
}
}

int main() {
  char line[512];
  int cases = 0, wrong = 0;
  while (std::fgets(line, sizeof line, stdin)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    char name[16];
    char a[64], b[64], c[64];
    const int n = std::sscanf(line, "%15s %63s %63s %63s", name, a, b, c);
    const std::string f = name;
    const double x = std::strtod(a, nullptr);
    double got = 0, want = 0;
    if (f == "pow" && n == 4) {
      got = quorva_pow(x, std::strtod(b, nullptr));
      want = std::strtod(c, nullptr);
    } else if (n == 3) {
      want = std::strtod(b, nullptr);
      if (f == "exp") got = quorva_exp(x);
      else if (f == "log") got = quorva_log(x);
      else if (f == "sin") got = quorva_sin(x);
      else if (f == "cos") got = quorva_cos(x);
      else if (f == "atan") got = quorva_atan(x);
      else if (f == "asin") got = quorva_asin(x);
      else if (f == "acos") got = quorva_acos(x);
      else continue;
    } else {
      continue;
    }
    cases++;
    if (std::memcmp(&got, &want, sizeof got) != 0) {
      wrong++;
      std::printf("%s(%s%s%s) = %a, not %a\n", name, a, f == "pow" ? ", " : "", f == "pow" ? b : "", got, want);
    }
  }
  std::printf("%d of %d results correctly rounded\n", cases - wrong, cases);
  return wrong || cases == 0 ? 1 : 0;
}
