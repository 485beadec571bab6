// How far two RGB pictures of the same size lie apart, channel by channel.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

struct PictureDifference {
    double meanLevels = 0.0;   // mean absolute difference over every channel
    double shareWithin8 = 0.0;  // pixels whose channels all lie within 8 levels
    int worst = 0;
    bool comparable = false;    // same, non-zero size
};

inline PictureDifference comparePictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    PictureDifference d;
    if (a.size() != b.size() || a.empty() || a.size() % 3) return d;
    d.comparable = true;
    double sum = 0.0;
    size_t within = 0;
    for (size_t p = 0; p < a.size(); p += 3) {
        int pixelWorst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a[p + c]) - int(b[p + c]));
            sum += diff;
            if (diff > pixelWorst) pixelWorst = diff;
        }
        if (pixelWorst <= 8) ++within;
        if (pixelWorst > d.worst) d.worst = pixelWorst;
    }
    d.meanLevels = sum / static_cast<double>(a.size());
    d.shareWithin8 = static_cast<double>(within) / static_cast<double>(a.size() / 3);
    return d;
}
