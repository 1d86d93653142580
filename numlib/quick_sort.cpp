// The partition sort of qsort, with companions moved along with the key.
#include "numlib/quick_sort.h"

#include <cstddef>
#include <utility>

#include "engine/run_control.h"

namespace {

// Exchanges places i and j (from 1) of a companion as two element reads and
// two element writes would: out-of-range reads give 0, out-of-range writes are
// skipped. Returns false when a place was out of range.
bool exchange(std::span<double> v, long i, long j) {
  long n = static_cast<long>(v.size());
  bool iIn = i >= 1 && i <= n, jIn = j >= 1 && j <= n;
  double t = iIn ? v[static_cast<std::size_t>(i - 1)] : 0.0;
  double u = jIn ? v[static_cast<std::size_t>(j - 1)] : 0.0;
  if (iIn) v[static_cast<std::size_t>(i - 1)] = u;
  if (jIn) v[static_cast<std::size_t>(j - 1)] = t;
  return iIn && jIn;
}

}  // namespace

bool qs(std::span<double> key, const std::vector<std::span<double>>& companions) {
  bool inRange = true;
  if (key.size() < 2) return inRange;
  auto a = [&](long i) -> double& { return key[static_cast<std::size_t>(i - 1)]; };
  // The recursion qs(L, j) then qs(i, R), kept on an explicit stack so that a
  // long vector in an unlucky order cannot exhaust the machine stack. The
  // second range is pushed first, so the ranges are sorted in the same order.
  std::vector<std::pair<long, long>> pending{{1, static_cast<long>(key.size())}};
  while (!pending.empty()) {
    if (PollRun()) break;
    auto [left, right] = pending.back();
    pending.pop_back();
    long i = left, j = right;
    double x = a((left + right) / 2);
    while (i <= j) {
      while (a(i) < x && i < right) i++;
      while (a(j) > x && j > left) j--;
      if (i <= j) {
        std::swap(a(i), a(j));
        for (std::span<double> c : companions) inRange = exchange(c, i, j) && inRange;
        i++;
        j--;
      }
    }
    if (i < right) pending.emplace_back(i, right);
    if (left < j) pending.emplace_back(left, j);
  }
  return inRange;
}
