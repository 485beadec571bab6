// How far the picture has moved sideways between two F12 pictures of the same
// size: the horizontal shift (in pixels, negative when the content moved
// left) that best lays the second picture on the first, over the top and the
// bottom quarter of the rows, where the distant sky fills the picture and the
// object in the middle does not count. Prints "shift residual", the residual
// being the mean brightness difference (0 to 765) at that shift.
//
// Usage: picture_shift FIRST.bmp SECOND.bmp
#include <cstdio>
#include <cstdlib>

#include "bmp_picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIRST.bmp SECOND.bmp\n", argv[0]);
        return 2;
    }
    Picture a, b;
    if (!loadBmp(argv[1], a) || !loadBmp(argv[2], b) || a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "two readable pictures of one size are needed\n");
        return 2;
    }
    const int limit = a.w / 3;
    int best = 0;
    double bestError = -1.0;
    for (int dx = -limit; dx <= limit; ++dx) {
        double sum = 0.0;
        long count = 0;
        for (int y = 0; y < a.h; ++y) {
            if (y >= a.h / 4 && y < a.h - a.h / 4) continue;
            for (int x = 0; x < a.w; ++x) {
                const int moved = x + dx;
                if (moved < 0 || moved >= a.w) continue;
                sum += std::abs(brightness(a.at(x, y)) - brightness(b.at(moved, y)));
                ++count;
            }
        }
        const double error = sum / static_cast<double>(count);
        if (bestError < 0.0 || error < bestError) {
            bestError = error;
            best = dx;
        }
    }
    std::printf("%d %.2f\n", best, bestError);
    return 0;
}
