#pragma once
// The benchmark drivers' side of bench/pairs.sh: both sides measured in
// turns, A B A B ..., and the verdict taken on the median of the per-pair
// ratios A / B, which one pair slowed by another job on the machine moves by
// one place only.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace zadkit::bench {

struct Pair {
  double a = 0;
  double b = 0;
};

struct PairMedians {
  double a = 0;      // the median of the A times
  double b = 0;      // the median of the B times
  double ratio = 0;  // the median of A / B per pair
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline PairMedians medians_of_pairs(const std::vector<Pair>& pairs) {
  std::vector<double> a, b, ratios;
  for (const Pair& pair : pairs) {
    if (pair.b <= 0) continue;
    a.push_back(pair.a);
    b.push_back(pair.b);
    ratios.push_back(pair.a / pair.b);
  }
  return {median(a), median(b), median(ratios)};
}

}  // namespace zadkit::bench
