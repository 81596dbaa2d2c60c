#pragma once

// The nearest-rank percentile of measured values (durations, ...), for the
// summaries the host tests print and the counters the host benchmarks
// report. Header only: the host tests and benchmarks link no test support
// library.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace orvanta::test
{
// The value at quantile q (0.5 the median, 0.99 ...) of values sorted in
// ascending order, which must not be empty.
template <typename T>
T percentile (const std::vector<T>& sorted, double q)
{
    const auto n = sorted.size();
    const auto rank = static_cast<std::size_t> (std::ceil (q * static_cast<double> (n)));
    return sorted[std::min (n - 1, rank > 0 ? rank - 1 : 0)];
}
} // namespace orvanta::test
