// Checks the eleven F12 pictures of an end-to-end run, given in phase order
// 1..11 (24-bit BMP files of 800 x 600 as the program writes them).
//
// Phase 1 must show the sphere map as a centred square of the full height
// (lit disc, black corners, black outside), phase 2 the bump texture tinted
// yellow over the whole screen. Phases 3 to 11 show an object inside the
// skybox. All nine are taken from the same camera pose, so wherever no object
// covers a pixel the skybox gives the same colour in every one of them: the
// colour that most of the nine pictures agree on is the skybox, and the
// pixels of a picture that differ from it are its object. The object must be
// there, centred, of about the expected size, with the skybox around it.
//
// Usage: check_phase_pictures EXPECTED_SPHERE_RADIUS phase1.bmp ... phase11.bmp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_picture.h"

namespace {

const int W = 800;
const int H = 600;

double litShare(const Picture& p) {
    size_t lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) lit += brightness(p.at(x, y)) > 60;
    return double(lit) / (W * H);
}

void checkSphereMapSquare(const Picture& p) {
    size_t outside = 0, outsideBlack = 0, disc = 0, discLit = 0, corners = 0, cornersBlack = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int b = brightness(p.at(x, y));
            if (x < 100 || x >= 700) {
                ++outside;
                outsideBlack += b <= 24;
                continue;
            }
            double r = std::hypot(x + 0.5 - 400.0, y + 0.5 - 300.0);
            if (r < 280) ++disc, discLit += b > 30;
            if (r > 312) ++corners, cornersBlack += b <= 24;
        }
    check(outsideBlack == outside, "phase 1: black left and right of the full-height square");
    check(discLit > disc * 0.97, "phase 1: the sphere map's disc fills the square");
    check(cornersBlack > corners * 0.97, "phase 1: the square's corners outside the disc are black");
}

void checkBumpTexture(const Picture& p) {
    double sum[3] = {}, squares = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* q = p.at(x, y);
            for (int k = 0; k < 3; ++k) sum[k] += q[k];
            squares += double(q[0]) * q[0];
        }
    const double n = W * H;
    double meanRed = sum[0] / n, meanGreen = sum[1] / n, meanBlue = sum[2] / n;
    double deviation = std::sqrt(squares / n - meanRed * meanRed);
    check(meanBlue < 3.0, "phase 2: tinted yellow, no blue (mean blue " + std::to_string(meanBlue) + ")");
    check(meanRed > 100 && meanRed < 155 && meanGreen > 100 && meanGreen < 155,
          "phase 2: red and green around the flat 127 (" + std::to_string(meanRed) + ", " +
              std::to_string(meanGreen) + ")");
    check(deviation > 3.0, "phase 2: the bumps vary over the screen (deviation " + std::to_string(deviation) + ")");
}

// The pixels of a picture that are its object. The centre is that of the
// bounding box: reflections that happen to match the sky behind leave holes
// inside the outline, not outside it.
struct Mask {
    std::vector<bool> covered;
    size_t area = 0;
    int minX = W, maxX = -1, minY = H, maxY = -1;
    double farthest = 0;
    double cx() const { return (minX + maxX + 1) * 0.5; }
    double cy() const { return (minY + maxY + 1) * 0.5; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 13) {
        std::fprintf(stderr, "usage: %s EXPECTED_SPHERE_RADIUS phase1.bmp ... phase11.bmp\n", argv[0]);
        return 2;
    }
    const double sphereRadius = std::atof(argv[1]);
    std::vector<Picture> phases(12);
    for (int i = 1; i <= 11; ++i) {
        bool ok = loadBmp(argv[i + 1], phases[i]) && phases[i].w == W && phases[i].h == H;
        check(ok, std::string("phase ") + std::to_string(i) + ": an 800 x 600 24-bit BMP (" + argv[i + 1] + ")");
        if (!ok) return 1;
        check(litShare(phases[i]) > 0.10, "phase " + std::to_string(i) + ": not a black frame");
    }
    checkSphereMapSquare(phases[1]);
    checkBumpTexture(phases[2]);

    // The skybox colour of each pixel: the one most of phases 3..11 agree on.
    std::vector<int> consensus(W * H, -1);  // index of a picture showing it, -1: none
    size_t border = 0, borderAgreed = 0, borderBright = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int best = -1, bestVotes = 0;
            for (int a = 3; a <= 11; ++a) {
                int votes = 0;
                for (int b = 3; b <= 11; ++b) votes += distance(phases[a].at(x, y), phases[b].at(x, y)) <= 2;
                if (votes > bestVotes) best = a, bestVotes = votes;
            }
            if (bestVotes >= 3) consensus[static_cast<size_t>(y) * W + x] = best;
            if (x < 16 || x >= W - 16 || y < 16 || y >= H - 16) {
                ++border;
                borderAgreed += bestVotes == 9;
                borderBright += best > 0 && brightness(phases[best].at(x, y)) > 30;
            }
        }
    check(borderAgreed > border * 0.99, "phases 3-11: the skybox around the object is the same in all nine");
    check(borderBright > border * 0.5, "phases 3-11: the skybox is not black");

    std::vector<Mask> masks(12);
    for (int phase = 3; phase <= 11; ++phase) {
        Mask& m = masks[phase];
        m.covered.assign(W * H, false);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                size_t i = static_cast<size_t>(y) * W + x;
                int c = consensus[i];
                bool object = c < 0 || distance(phases[phase].at(x, y), phases[c].at(x, y)) > 6;
                if (!object) continue;
                m.covered[i] = true;
                ++m.area;
                m.minX = std::min(m.minX, x);
                m.maxX = std::max(m.maxX, x);
                m.minY = std::min(m.minY, y);
                m.maxY = std::max(m.maxY, y);
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (m.covered[static_cast<size_t>(y) * W + x])
                    m.farthest = std::max(m.farthest, std::hypot(x + 0.5 - 400.0, y + 0.5 - 300.0));
    }

    const char* objects[] = {"sphere", "square", "cube"};
    for (int phase = 3; phase <= 11; ++phase) {
        const Mask& m = masks[phase];
        std::string name = "phase " + std::to_string(phase) + " (" + objects[(phase - 3) / 3] + ")";
        char detail[160];
        std::snprintf(detail, sizeof detail, "area %zu, centre (%.1f, %.1f), farthest %.1f", m.area, m.cx(), m.cy(),
                      m.farthest);
        if (phase <= 5) {
            double disc = M_PI * sphereRadius * sphereRadius;
            // Reflections that match the sky behind leave holes inside.
            check(std::fabs(m.area - disc) < 0.10 * disc, name + ": a disc of the expected size; " + detail);
            check(std::hypot(m.cx() - 400, m.cy() - 300) < 3, name + ": centred");
            check(std::fabs(m.farthest - sphereRadius) < 0.03 * sphereRadius, name + ": round");
        } else {
            check(m.area > 15000 && m.area < 250000, name + ": present; " + detail);
            check(std::hypot(m.cx() - 400, m.cy() - 300) < 30, name + ": centred");
            check(m.farthest < 380, name + ": inside the skybox, not filling the screen");
        }
    }
    // The square and the cube have different outlines.
    size_t differing = 0;
    for (size_t i = 0; i < masks[6].covered.size(); ++i) differing += masks[6].covered[i] != masks[9].covered[i];
    check(differing > masks[6].area / 10, "square and cube have different outlines");
    // Bump mapping changes the reflection; the earth texture changes it again.
    for (int first : {3, 6, 9}) {
        for (int other : {first + 1, first + 2}) {
            size_t changed = 0, area = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    size_t i = static_cast<size_t>(y) * W + x;
                    if (!masks[first].covered[i] || !masks[other].covered[i]) continue;
                    ++area;
                    changed += distance(phases[first].at(x, y), phases[other].at(x, y)) > 12;
                }
            check(area && changed > area / 5, "phase " + std::to_string(other) + " looks different from phase " +
                                                  std::to_string(first) + " on the object");
        }
    }
    std::printf("%s\n", failures ? "some checks failed" : "all checks passed");
    return failures ? 1 : 0;
}
