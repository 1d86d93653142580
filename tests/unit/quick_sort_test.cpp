// The partition sort of qsort and the statistics of vectstat, by their properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "numlib/quick_sort.h"
#include "numlib/vector_stats.h"

namespace {

using Vec = std::vector<double>;

// Takes the high bits of a linear congruential step and reduces them to whole numbers from 0 to
// range - 1. Unsigned arithmetic wraps, so a seed repeats its values in each run. A range of 0
// would divide by zero.
Vec pseudoRandom(std::size_t n, unsigned seed, int range) {
  Vec v;
  for (std::size_t i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    v.push_back(static_cast<double>((seed >> 16) % static_cast<unsigned>(range)));
  }
  return v;
}

std::vector<Vec> sortCases() {
  std::vector<Vec> cases = {{3, 1, 2}, {}, {5}, {2, 1}, {1, 2, 3, 4}, {7, 7, 7, 7},
                            {4, 3, 2, 1}, {-1.5, 2, -1.5, 0, 1e300, -1e300}};
  cases.push_back(pseudoRandom(1000, 1, 1000));
  cases.push_back(pseudoRandom(1000, 2, 3));  // many equal keys
  Vec organ;                                   // up then down: unlucky middles
  for (int i = 0; i < 4000; i++) organ.push_back(i);
  for (int i = 4095; i >= 0; i--) organ.push_back(i);
  cases.push_back(organ);
  return cases;
}

TEST(QuickSort, SortsAndCompanionsFollow) {
  for (const Vec& input : sortCases()) {
    SCOPED_TRACE(input.size());
    Vec key = input, tag(input.size()), tag2(input.size());
    // Each tag holds the row its key started in, so {3, 1, 2} must end as keys {1, 2, 3} with tags
    // {1, 2, 0}.
    for (std::size_t i = 0; i < tag.size(); i++) tag[i] = tag2[i] = static_cast<double>(i);
    ASSERT_TRUE(qs(key, {tag, tag2}));
    EXPECT_TRUE(std::is_sorted(key.begin(), key.end()));
    // A permutation of the input, rows kept together.
    Vec seen(input.size(), 0);
    for (std::size_t i = 0; i < key.size(); i++) {
      std::size_t from = static_cast<std::size_t>(tag[i]);
      // Must precede the uses of from as an index; a failure ends the whole test, later cases
      // included.
      ASSERT_LT(from, input.size());
      EXPECT_EQ(key[i], input[from]);
      EXPECT_EQ(tag2[i], tag[i]);
      seen[from]++;
    }
    // Each source row must appear exactly once; the key checks alone would accept a row copied
    // over another. The order among equal keys is left open.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](double s) { return s == 1; }));
  }
}

TEST(QuickSort, OnlyTheFirstPlacesOfALongerCompanionMove) {
  Vec key{3, 1, 2}, longer{30, 10, 20, 99};
  ASSERT_TRUE(qs(key, {longer}));
  EXPECT_EQ(longer, (Vec{10, 20, 30, 99}));
}

TEST(QuickSort, ShortCompanionIsReportedAndTheSortCompletes) {
  Vec key{3, 2, 1}, shorter{30, 20};
  EXPECT_FALSE(qs(key, {shorter}));
  EXPECT_EQ(key, (Vec{1, 2, 3}));
}

TEST(QuickSort, NotANumberStillEnds) {
  Vec key{2, std::nan(""), 1, std::nan(""), 0};
  // Comparisons with NaN are false, so no order is expected and the result is ignored; what
  // matters is that the call returns.
  qs(key, {});
  EXPECT_EQ(key.size(), 5u);
}

TEST(VectorStats, MeanAndSampleDeviation) {
  struct Case {
    Vec values;
    // The deviation divides by n - 1: the first case has mean 40 / 8 = 5 and squared distances
    // summing to 32, hence sqrt(32 / 7).
    double mean, deviation;
  } const kCases[] = {
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5, std::sqrt(32.0 / 7)},
      {{1, 2}, 1.5, std::sqrt(0.5)},
      {{3, 3, 3}, 3, 0},
      {{-1, 1, -1, 1}, 0, std::sqrt(4.0 / 3)},
  };
  for (const Case& c : kCases) {
    VectorStats s = MeanAndDeviation(c.values);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_NEAR(s.deviation, c.deviation, 1e-15);
  }
}

}  // namespace
