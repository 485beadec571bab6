// Checks the F12 pictures taken after the window was resized to W x H, all
// with the camera reset (orbit distance 3, looking down -Z):
//   phase 1     the sphere map as a centred square of the full new height;
//   phase 3     the sphere, centred in the new picture and round, of the
//               radius the new height gives it (a perspective that kept the
//               old aspect would make it an ellipse);
//   phase 3 + G the same with the 256 x 256 sphere-map quad in the lower-left
//               corner: it changes nothing outside that square and shows the
//               map's disc inside it;
//   phase 6     the square, which together with phase 3 shows where the
//               skybox is (wherever the two pictures agree).
//
// Usage: check_resized_pictures W H phase1.bmp phase3.bmp phase3g.bmp phase6.bmp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_picture.h"

namespace {

void checkSphereMapSquare(const Picture& p) {
    const double left = (p.w - p.h) * 0.5, side = p.h;
    const double cx = p.w * 0.5, cy = p.h * 0.5;
    size_t outside = 0, outsideBlack = 0, disc = 0, discLit = 0, corners = 0, cornersBlack = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int b = brightness(p.at(x, y));
            if (x < left - 1 || x > left + side) {
                ++outside;
                outsideBlack += b <= 24;
                continue;
            }
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (r < 0.45 * side) ++disc, discLit += b > 30;
            if (r > 0.53 * side && x > left + 1 && x < left + side - 1) ++corners, cornersBlack += b <= 24;
        }
    check(outside > 0 && outsideBlack == outside, "phase 1: black left and right of the full-height square");
    check(discLit > disc * 0.97, "phase 1: the sphere map's disc fills the square");
    check(cornersBlack > corners * 0.97, "phase 1: the square's corners outside the disc are black");
}

void checkCentredSphere(const Picture& sphere, const Picture& square) {
    // The sphere of radius 1 seen from 3 units: f / sqrt(3^2 - 1) pixels, with
    // f the focal length of the 45-degree vertical field over the new height.
    const double f = sphere.h * 0.5 / std::tan(22.5 * M_PI / 180.0);
    const double radius = f / std::sqrt(8.0);
    int minX = sphere.w, maxX = -1, minY = sphere.h, maxY = -1;
    for (int y = 0; y < sphere.h; ++y)
        for (int x = 0; x < sphere.w; ++x)
            if (distance(sphere.at(x, y), square.at(x, y)) > 6) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    const double width = maxX - minX + 1, height = maxY - minY + 1;
    const double cx = (minX + maxX + 1) * 0.5, cy = (minY + maxY + 1) * 0.5;
    char detail[160];
    std::snprintf(detail, sizeof detail, "outline %.0f x %.0f around (%.1f, %.1f), expected %.0f across", width,
                  height, cx, cy, 2 * radius);
    check(maxX >= 0, std::string("phase 3: an object differs from the square's picture; ") + detail);
    check(std::hypot(cx - sphere.w * 0.5, cy - sphere.h * 0.5) < 3, std::string("phase 3: centred; ") + detail);
    check(std::fabs(width - 2 * radius) < 0.06 * 2 * radius && std::fabs(height - 2 * radius) < 0.06 * 2 * radius,
          std::string("phase 3: round, of the size the new height gives; ") + detail);
}

void checkOverlay(const Picture& with, const Picture& without) {
    const int side = 256;
    size_t changedOutside = 0, changedInside = 0, inside = 0;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) {
            const bool changed = distance(with.at(x, y), without.at(x, y)) > 2;
            if (x < side && y < side)
                ++inside, changedInside += changed;
            else
                changedOutside += changed;
        }
    check(changedOutside == 0, "G: nothing changes outside the lower-left 256 x 256 square (" +
                                   std::to_string(changedOutside) + " pixels do)");
    check(changedInside > inside / 2, "G: the square shows the sphere map");
    size_t centre = 0, centreLit = 0, corner = 0, cornerBlack = 0;
    for (int y = 0; y < std::min(side, with.h); ++y)
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
            const int b = brightness(with.at(x, y));
            if (r < 40) ++centre, centreLit += b > 30;
            if (r > 140) ++corner, cornerBlack += b <= 24;
        }
    check(centre > 0 && centreLit > centre * 0.97, "G: the map's disc is lit in the middle of the square");
    check(corner > 0 && cornerBlack > corner * 0.97, "G: the square's corners outside the disc are black");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s W H phase1.bmp phase3.bmp phase3g.bmp phase6.bmp\n", argv[0]);
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    Picture pictures[4];
    for (int i = 0; i < 4; ++i) {
        const bool ok = loadBmp(argv[3 + i], pictures[i]) && pictures[i].w == w && pictures[i].h == h;
        check(ok, std::string(argv[3 + i]) + ": a " + std::to_string(w) + " x " + std::to_string(h) +
                      " 24-bit BMP (got " + std::to_string(pictures[i].w) + " x " + std::to_string(pictures[i].h) + ")");
        if (!ok) return 1;
    }
    checkSphereMapSquare(pictures[0]);
    checkCentredSphere(pictures[1], pictures[3]);
    checkOverlay(pictures[2], pictures[1]);
    std::printf("%s\n", failures ? "some checks failed" : "all checks passed");
    return failures ? 1 : 0;
}
