// The median of a few samples, for ratios taken pair by pair on a noisy
// machine: one slow pair moves a median far less than a mean.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// The sample below which the share q (0 to 1) of the samples lies, by linear
// interpolation between the sorted samples; q = 0.5 is the median.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const double at = q * static_cast<double>(samples.size() - 1);
    const size_t below = static_cast<size_t>(at);
    if (below + 1 >= samples.size()) return samples.back();
    return samples[below] + (at - static_cast<double>(below)) * (samples[below + 1] - samples[below]);
}

inline double median(std::vector<double> samples) { return quantile(std::move(samples), 0.5); }

// numerator[i] / denominator[i], samples taken pair by pair.
inline std::vector<double> pairRatios(const std::vector<double>& numerator, const std::vector<double>& denominator) {
    std::vector<double> ratios;
    for (size_t i = 0; i < numerator.size() && i < denominator.size(); ++i)
        ratios.push_back(numerator[i] / denominator[i]);
    return ratios;
}

inline double medianRatio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
    return median(pairRatios(numerator, denominator));
}
