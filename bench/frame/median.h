// The median of a few samples, for ratios taken pair by pair on a noisy
// machine: one slow pair moves a median far less than a mean.
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
}

// The median of numerator[i] / denominator[i], samples taken pair by pair.
inline double medianRatio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
    std::vector<double> ratios;
    for (size_t i = 0; i < numerator.size() && i < denominator.size(); ++i)
        ratios.push_back(numerator[i] / denominator[i]);
    return median(ratios);
}
