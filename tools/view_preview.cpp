/*
 * Traces one ray per pixel for two pictures and writes them as BMP files into the given directory.
 * A ray takes its colour from environmentColour, either directly or after being mirrored by a
 * rippled square or a unit sphere. The square gets its ripples from the height picture and adds
 * the planet picture's colour. Rows run in parallel, each writing only its own part of the shared
 * buffer.
 */
#include "view_preview.h"

#include <cmath>

#include "environment.h"
#include "parallel_rows.h"
#include "picture_files.h"

namespace {

constexpr int W = 800, H = 600;
constexpr double FOV_Y = 45.0 * 3.14159265358979323846 / 180.0;

// Maps the pixel's centre to -1..1 and scales it by the tangent of half the view angle, x also by
// W / H, so px reaches about 0.55 and py about 0.41. The three axes must be perpendicular unit
// vectors, or the picture is skewed.
Vec3d rayThrough(int x, int y, Vec3d right, Vec3d up, Vec3d forward) {
    double k = std::tan(FOV_Y / 2);
    double px = ((x + 0.5) / W * 2 - 1) * k * W / H;
    double py = (1 - (y + 0.5) / H * 2) * k;
    return normalized(forward + right * px + up * py);
}

void store(std::vector<std::uint8_t>& rgb, int x, int y, Colour c) {
    std::uint8_t* out = &rgb[(static_cast<size_t>(y) * W + x) * 3];
    out[0] = toByte(c.x);
    out[1] = toByte(c.y);
    out[2] = toByte(c.z);
}

}  // namespace

void writeViewPreviews(const std::vector<std::uint8_t>& planetRgb, int planetWidth, int planetHeight,
                       const std::vector<std::uint8_t>& heightGrey, int heightSize,
                       const std::string& directory) {
    // Columns wrap and rows are clamped, so neighbour lookups at the border stay inside the
    // picture: column -1 reads the last one, row -1 reads row 0.
    auto height = [&](int x, int y) {  // y counted from the top of the picture
        x = ((x % heightSize) + heightSize) % heightSize;
        y = y < 0 ? 0 : (y >= heightSize ? heightSize - 1 : y);
        return heightGrey[static_cast<size_t>(y) * heightSize + x] / 255.0;
    };
    auto planet = [&](double s, double t) {
        int x = std::min(planetWidth - 1, std::max(0, static_cast<int>(s * planetWidth)));
        // t counts from the bottom but rows from the top, hence 1 - t. At t = 0 the product equals
        // planetHeight, and the limit brings it back to the last row.
        int y = std::min(planetHeight - 1, std::max(0, static_cast<int>((1 - t) * planetHeight)));
        const std::uint8_t* p = &planetRgb[(static_cast<size_t>(y) * planetWidth + x) * 3];
        return Colour{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    };

    // Starting camera: orbiting the origin at distance 1.74.
    Vec3d forward = normalized(Vec3d{0.19, 0.47, -0.86});
    Vec3d up0 = normalized(Vec3d{-0.10, 0.88, 0.45});
    Vec3d right = normalized(cross(forward, up0));
    // up0 is only roughly perpendicular to forward; this second cross product gives an exact unit
    // axis.
    Vec3d up = cross(right, forward);
    Vec3d eye = forward * -1.74;
    std::vector<std::uint8_t> start(static_cast<size_t>(W) * H * 3);
    forEachRow(H, [&](int y) {
        for (int x = 0; x < W; ++x) {
            Vec3d d = rayThrough(x, y, right, up, forward);
            Colour c = environmentColour(d);
            // The eye lies about 1.5 above the plane z = 0 of the square, so only descending rays
            // can meet it.
            if (d.z < 0) {
                double lambda = -eye.z / d.z;
                Vec3d hit = eye + d * lambda;
                if (std::fabs(hit.x) <= 1 && std::fabs(hit.y) <= 1) {
                    double s = (hit.x + 1) / 2, t = (hit.y + 1) / 2;
                    int hx = static_cast<int>(s * heightSize), hy = static_cast<int>((1 - t) * heightSize);
                    // Left minus right is the negative slope, as a surface normal needs: heights
                    // 0.5 and 0.6 give -0.4, leaning away from the rise. For gy the lower row
                    // comes first because rows count downwards.
                    double gx = (height(hx - 1, hy) - height(hx + 1, hy)) * 4;
                    double gy = (height(hx, hy + 1) - height(hx, hy - 1)) * 4;
                    Vec3d n = normalized(Vec3d{gx, gy, 1});
                    Colour reflection = environmentColour(reflected(d, n));
                    c = planet(s, t) + reflection;  // the demo adds the two
                }
            }
            store(start, x, y, c);
        }
    });
    std::string path = directory + "/view_start.bmp";
    writeBmp24(path.c_str(), W, H, start);

    // Reset pose: at (0, 0, 3) looking along -Z at a mirror sphere.
    std::vector<std::uint8_t> sphere(static_cast<size_t>(W) * H * 3);
    Vec3d eye2{0, 0, 3};
    forEachRow(H, [&](int y) {
        for (int x = 0; x < W; ++x) {
            Vec3d d = rayThrough(x, y, Vec3d{1, 0, 0}, Vec3d{0, 1, 0}, Vec3d{0, 0, -1});
            // With d of length 1, the distance l to the unit sphere solves l * l + 2 * b * l + cc
            // = 0. Straight ahead b = -3 and cc = 8, so disc = 1 and the nearer root is 3 - 1 = 2,
            // a hit at z = 1.
            double b = dot(eye2, d), cc = dot(eye2, eye2) - 1;
            double disc = b * b - cc;
            Colour c;
            if (disc > 0) {
                Vec3d hit = eye2 + d * (-b - std::sqrt(disc));
                // On a unit sphere around the origin the hit point is its own normal.
                c = environmentColour(reflected(d, hit));
            } else {
                c = environmentColour(d);
            }
            store(sphere, x, y, c);
        }
    });
    path = directory + "/view_sphere.bmp";
    writeBmp24(path.c_str(), W, H, sphere);
}
