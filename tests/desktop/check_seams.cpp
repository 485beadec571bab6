// check_seams PICTURE.bmp: an F12 picture of surroundings whose colours are
// their own directions (0.5 + 0.5 d) must show no line where two faces of the
// skybox meet. Along every row and every column, where the face a colour
// points to changes, the step across the change (a band of five pixels) is
// compared with the steps in the bands beside it, inside each face; a border
// line, a turned face or a face of the wrong size makes it stand out. Places
// where the colours on both sides point more than 3 degrees apart are
// outlines of the objects in front, not seams, and are left out. Fails
// also when the picture shows fewer than 100 such places.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/bmp_file.h"

namespace {

int width = 0, height = 0;
std::vector<std::uint8_t> rgb;

const std::uint8_t* at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }

void direction(int x, int y, double d[3]) {
    double length = 0;
    for (int c = 0; c < 3; ++c) {
        d[c] = at(x, y)[c] / 127.5 - 1.0;
        length += d[c] * d[c];
    }
    length = std::sqrt(length);
    for (int c = 0; c < 3; ++c) d[c] /= length > 0 ? length : 1;
}

int face(int x, int y) {
    double d[3];
    direction(x, y, d);
    const double ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    if (ax >= ay && ax >= az) return d[0] > 0 ? 0 : 1;
    if (ay >= az) return d[1] > 0 ? 2 : 3;
    return d[2] > 0 ? 4 : 5;
}

double degreesApart(int x0, int y0, int x1, int y1) {
    double a[3], b[3];
    direction(x0, y0, a);
    direction(x1, y1, b);
    const double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(cosine > 1 ? 1 : cosine) * 57.29578;
}

int step(int x0, int y0, int x1, int y1) {
    int largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int(at(x0, y0)[c]) - int(at(x1, y1)[c])));
    return largest;
}

struct Tally {
    int places = 0;
    int seams = 0;
};

// Along a line of `count` pixels: point(i) gives pixel i.
template <typename Point>
void scan(int count, Point point, Tally& tally) {
    constexpr int BAND = 2, BESIDE = 10;
    for (int i = BESIDE; i + BESIDE + 1 < count; ++i) {
        int x0, y0, x1, y1;
        point(i, x0, y0);
        point(i + 1, x1, y1);
        const int before = face(x0, y0), after = face(x1, y1);
        if (before == after) continue;
        bool steady = true;
        for (int k = i - BESIDE; k <= i - BAND - 1 && steady; ++k) {
            int x, y;
            point(k, x, y);
            steady = face(x, y) == before;
        }
        for (int k = i + BAND + 2; k <= i + BESIDE + 1 && steady; ++k) {
            int x, y;
            point(k, x, y);
            steady = face(x, y) == after;
        }
        if (!steady) continue;
        int ax, ay, bx, by;
        point(i - BAND - 1, ax, ay);
        point(i + BAND + 2, bx, by);
        if (degreesApart(ax, ay, bx, by) > 3.0) continue;
        int across = 0, beside = 0;
        for (int k = i - BESIDE; k < i + BESIDE + 1; ++k) {
            int px, py, qx, qy;
            point(k, px, py);
            point(k + 1, qx, qy);
            const int s = step(px, py, qx, qy);
            if (k >= i - BAND && k <= i + BAND) across = std::max(across, s);
            else beside = std::max(beside, s);
        }
        ++tally.places;
        if (across > beside + 6) {
            ++tally.seams;
            if (tally.seams <= 5)
                std::fprintf(stderr, "seam at (%d, %d): step %d across, %d beside\n", x0, y0, across, beside);
        }
        i += BESIDE;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !readBmpRGB(argv[1], width, height, rgb)) {
        std::fprintf(stderr, "usage: check_seams PICTURE.bmp (a 24-bit BMP)\n");
        return 2;
    }
    Tally tally;
    for (int y = 0; y < height; ++y) scan(width, [y](int i, int& x, int& yy) { x = i; yy = y; }, tally);
    for (int x = 0; x < width; ++x) scan(height, [x](int i, int& xx, int& y) { xx = x; y = i; }, tally);
    std::printf("%d places where two faces meet, %d with a line\n", tally.places, tally.seams);
    if (tally.places < 100) {
        std::fprintf(stderr, "too few places where faces meet: the view shows no edge of the skybox\n");
        return 1;
    }
    return tally.seams == 0 ? 0 : 1;
}
