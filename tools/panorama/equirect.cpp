/*
 * Turns each pixel of a picture half as high as wide into a direction and stores the colour found
 * there. Both entry points walk the rows through forEachRow and share panoramaDirection; one looks
 * the direction up on a cube face and blends four texels, the other averages a colour function
 * over the pixel. A row writes only its own bytes, so the rows may be done in any order.
 */
#include "equirect.h"

#include <algorithm>
#include <cmath>

#include "../cube_faces.h"
#include "../parallel_rows.h"
#include "../picture_files.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// The face a direction meets and where on it, by the face table: the point
// on the box of half size 1 measured along the face's two edges.
int faceAt(Vec3d d, double& s, double& t) {
    // The largest component picks the side of the box; on a tie x wins over y, and y over z. d
    // must not be zero, since major divides it below.
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int k;
    double major;
    if (ax >= ay && ax >= az) {
        k = d.x > 0 ? 0 : 1;
        major = ax;
    } else if (ay >= az) {
        k = d.y > 0 ? 2 : 3;
        major = ay;
    } else {
        k = d.z > 0 ? 4 : 5;
        major = az;
    }
    // Scaling by 1 / major puts the point on the box. Its offset projected on an edge and divided
    // by the edge's squared length is the fraction along it: an offset of 1 on an edge of length 2
    // gives 2 / 4 = 0.5.
    const Vec3d onBox = d * (1.0 / major) - FACES[k].origin;
    s = dot(onBox, FACES[k].edgeU) / dot(FACES[k].edgeU, FACES[k].edgeU);
    t = dot(onBox, FACES[k].edgeV) / dot(FACES[k].edgeV, FACES[k].edgeV);
    return k;
}

void bilinear(const FacePicture& face, double s, double t, double out[3]) {
    const int n = face.size;
    // Texel i has its centre at (i + 0.5) / n, hence the half. With n = 512, s = 1 gives 511.5,
    // clamped to 511, and x1 stays at 511 too. A size of 0 would reverse the bounds of the clamp.
    const double x = std::clamp(s * n - 0.5, 0.0, n - 1.0), y = std::clamp(t * n - 0.5, 0.0, n - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, n - 1), y1 = std::min(y0 + 1, n - 1);
    const double ax = x - x0, ay = y - y0;
    auto at = [&](int cx, int cy, int c) { return face.rgb[(static_cast<size_t>(cy) * n + cx) * 3 + c]; };
    for (int c = 0; c < 3; ++c) {
        const double bottom = at(x0, y0, c) * (1 - ax) + at(x1, y0, c) * ax;
        const double top = at(x0, y1, c) * (1 - ax) + at(x1, y1, c) * ax;
        out[c] = bottom * (1 - ay) + top * ay;
    }
}

}  // namespace

Vec3d panoramaDirection(double column, double row, int width, int height) {
    // Column width / 2 gives longitude 0 (-Z), column 3/4 width gives PI / 2 (+X). No half pixel
    // is added here, so callers pass it in.
    const double longitude = (column / width - 0.5) * 2 * PI;
    const double latitude = (0.5 - row / height) * PI;
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), -std::cos(latitude) * std::cos(longitude)};
}

std::vector<std::uint8_t> panoramaOfFaces(const FacePicture faces[6], int width) {
    const int height = width / 2;
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    forEachRow(height, [&](int row) {
        for (int column = 0; column < width; ++column) {
            double s, t, colour[3];
            const int k = faceAt(panoramaDirection(column + 0.5, row + 0.5, width, height), s, t);
            bilinear(faces[k], s, t, colour);
            std::uint8_t* out = &rgb[(static_cast<size_t>(row) * width + column) * 3];
            // The cast truncates, so the added half rounds to nearest: 99.6 becomes 100.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(colour[c] + 0.5, 0.0, 255.0));
        }
    });
    return rgb;
}

std::vector<std::uint8_t> panoramaOfFunction(const std::function<Colour(Vec3d)>& colour, int width, int samples) {
    const int height = width / 2;
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    forEachRow(height, [&](int row) {
        for (int column = 0; column < width; ++column) {
            Colour sum;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                    sum = sum + colour(panoramaDirection(column + (i + 0.5) / samples, row + (j + 0.5) / samples,
                                                         width, height));
            // The mean is taken before toByte, so each channel is rounded just once; samples must
            // be at least 1.
            sum = sum * (1.0 / (samples * samples));
            std::uint8_t* out = &rgb[(static_cast<size_t>(row) * width + column) * 3];
            out[0] = toByte(sum.x);
            out[1] = toByte(sum.y);
            out[2] = toByte(sum.z);
        }
    });
    return rgb;
}
