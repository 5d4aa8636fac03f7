// The timing scaffold of the benchmark programs of the program and the toolkit (app/bench,
// skin/bench): one clock, and the medians and percentiles of their samples. Those programs print
// ratios against floors measured in the same run, never pass or fail.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds since an arbitrary start of the clock.
inline double NowMilliseconds()
{
    return Milliseconds(Clock::now().time_since_epoch());
}

// The sample at share `p` (0 to 1) of the sorted samples, counted from below; 0 with none.
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t const index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

// The middle sample (of an even count, the mean of the middle two); 0 with none.
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t const n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs f(0) .. f(calls - 1) `rounds` times: the median round's milliseconds per call.
template <class F>
double MedianMillisecondsPerCall(int rounds, int calls, F f)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        auto const start = Clock::now();
        for (int i = 0; i < calls; ++i) f(i);
        times.push_back(Milliseconds(Clock::now() - start) / calls);
    }
    return Median(times);
}

}  // namespace bench
