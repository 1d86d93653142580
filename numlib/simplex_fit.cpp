// Nelder-Mead simplex search: ordering, reflection, expansion, contraction and shrink.
#include "numlib/simplex_fit.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/run_control.h"
#include "numlib/search_limits.h"

namespace {

// The simplex and its four working points, one column each: columns 1 .. np + 1
// are the vertices, then the centroid, reflected, expanded and contracted points.
class SimplexTable {
 public:
  // Index 0 stays empty, so np + 5 columns need np + 6 entries. The zero fill also supplies the
  // vertex at the origin, since SimplexFit evaluates column 1 without assigning it.
  explicit SimplexTable(int np)
      : m_np(np), m_point(static_cast<std::size_t>(np) + 6), m_value(m_point.size(), 0.0) {
    for (auto& column : m_point) column.assign(static_cast<std::size_t>(np), 0.0);
  }
  std::vector<double>& point(int column) { return m_point[static_cast<std::size_t>(column)]; }
  double& value(int column) { return m_value[static_cast<std::size_t>(column)]; }
  void swap(int c1, int c2) {
    std::swap(point(c1), point(c2));
    std::swap(value(c1), value(c2));
  }
  // Carries the value along with the point, so an accepted trial point needs no second call of f.
  void copy(int to, int from) {
    point(to) = point(from);
    value(to) = value(from);
  }
  int np() const { return m_np; }

 private:
  int m_np;
  std::vector<std::vector<double>> m_point;  // index 0 unused
  std::vector<double> m_value;
};

// Puts the worst vertex first, the second worst second and the best last. Ties keep their places.
void order(SimplexTable& t) {
  const int np = t.np();
  // With np = 3, the values 1, 4, 2, 3 become 4, 3, 1, 2 here, and the last loop makes them 4, 3,
  // 2, 1. The vertices between the second and the last are left unsorted.
  for (int k = 1; k <= 2; k++) {
    for (int j = k; j <= np; j++) {
      if (t.value(j + 1) > t.value(k)) t.swap(j + 1, k);
    }
  }
  for (int j = 3; j <= np; j++) {
    if (t.value(j) < t.value(np + 1)) t.swap(j, np + 1);
  }
}

}  // namespace

SimplexFitResult SimplexFit(int np, long maxIterations,
                            const std::function<double(const std::vector<double>&)>& f,
                            const std::function<void(double)>& onIteration) {
  const double alpha = 1, beta = 0.5, gamma = 2, size = 1;
  // W and B name the worst and best vertex only after order() has run; a replaced vertex breaks
  // that until the next pass.
  const int W = 1, B = np + 1, M = np + 2, R = np + 3, E = np + 4, K = np + 5;
  const std::size_t n = static_cast<std::size_t>(np);
  SimplexTable t(np);
  // These make every edge of length size: for np = 2, pn is about 0.966 and qn about 0.259, so
  // each vertex lies 1 from the origin and 1 from the other.
  const double pn = size * (std::sqrt(np + 1.0) + np - 1) / (np * std::sqrt(2.0));
  const double qn = size * (std::sqrt(np + 1.0) - 1) / (np * std::sqrt(2.0));
  for (int j = 2; j <= np + 1; j++) {
    t.point(j).assign(n, qn);
    t.point(j)[static_cast<std::size_t>(j - 2)] = pn;
  }
  SimplexFitResult result;
  // Evaluates f at a column; false when a stop request came during it.
  auto evaluate = [&](int column) {
    t.value(column) = f(t.point(column));
    result.stopped = dostop != 0;
    return !result.stopped;
  };
  for (int j = 1; j <= np + 1; j++)
    if (!evaluate(j)) return result;

  // maxIterations itself stays unchanged because a 0 there also turns on the test for an
  // unchanging best value.
  long limit = maxIterations;
  if (limit == 0 || limit > kMaxSimplexIterations) limit = kMaxSimplexIterations;
  long it = 0;
  double ob1 = 0, ob2 = 0;
  for (;;) {
    if (PollRun()) {
      result.stopped = true;
      return result;
    }
    order(t);
    it++;
    onIteration(t.value(B));
    // Leaving right after order() guarantees that column B is the best vertex when the result is
    // filled in.
    if (it > limit) break;
    ob1 += t.value(B);
    // Without a limit: stop once forty iterations left the best value unchanged.
    if (maxIterations == 0 && it > 3 * np && ob1 == ob2) break;
    // A constant best value of 5 gives ob2 = 100 at iteration 20 and ob1 = 100 at iteration 40,
    // where the test above ends the search if 40 > 3 * np. Resetting before that test would lose
    // the full sum.
    if (it % 20 == 0) {
      ob2 = ob1;
      ob1 = 0;
    }
    // The centroid leaves out column 1, the worst vertex, which is then reflected through it.
    for (std::size_t q = 0; q < n; q++) {
      double sum = 0;
      for (int j = 2; j <= np + 1; j++) sum += t.point(j)[q];
      t.point(M)[q] = sum / np;
    }
    for (std::size_t q = 0; q < n; q++)
      t.point(R)[q] = (1 + alpha) * t.point(M)[q] - alpha * t.point(W)[q];
    if (!evaluate(R)) return result;
    if (t.value(R) < t.value(B)) {
      for (std::size_t q = 0; q < n; q++)
        t.point(E)[q] = gamma * t.point(R)[q] + (1 - gamma) * t.point(M)[q];
      if (!evaluate(E)) return result;
      // The expanded point is measured against the best vertex, not the reflected one: with B = 5,
      // R = 2 and E = 4, E is taken.
      t.copy(W, t.value(E) < t.value(B) ? E : R);
    } else if (t.value(R) <= t.value(2)) {
      t.copy(W, R);
    } else {
      // Taking R first when it beats the worst vertex puts the contracted point on the reflected
      // side of the centroid; otherwise it falls on the old vertex's side.
      if (t.value(R) < t.value(W)) t.copy(W, R);
      for (std::size_t q = 0; q < n; q++)
        t.point(K)[q] = (1 - beta) * t.point(M)[q] + beta * t.point(W)[q];
      if (!evaluate(K)) return result;
      if (t.value(K) < t.value(W)) {
        t.copy(W, K);
      } else {
        // Column B is the fixed point of the shrink, so it keeps its value and only the other np
        // vertices are evaluated again.
        for (int j = 1; j <= np; j++) {
          for (std::size_t q = 0; q < n; q++)
            t.point(j)[q] = (t.point(j)[q] + t.point(B)[q]) / 2;
          if (!evaluate(j)) return result;
        }
      }
    }
  }
  result.best = t.point(B);
  result.bestValue = t.value(B);
  result.iterations = it;
  return result;
}
