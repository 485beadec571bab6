/*
 * Colours a direction by casting a ray from the viewer at the origin to the inside of a box-shaped
 * room. roomColour finds where the ray meets the planes it heads for, asks the floor, ceiling or
 * wall painter for the colour at that point, keeps the nearest and dims it with distance. The
 * painters are pure functions of position on their surface.
 */
#include "room.h"

#include <cmath>

namespace {

// The room's inside, the viewer at the origin.
constexpr double HALF_WIDTH = 4.0;  // x
constexpr double HALF_DEPTH = 5.0;  // z
constexpr double FLOOR = -1.6;
constexpr double CEILING = 2.4;

bool inside(double a, double lo, double hi) { return a >= lo && a <= hi; }

Colour floorColour(double x, double z) {
    // floor keeps the tiles even across zero, where a plain cast would merge two. An odd negative
    // sum leaves a remainder of -1, so the test is against 0 and not for 1.
    const bool dark = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(z))) % 2 != 0;
    const double fx = x - std::floor(x), fz = z - std::floor(z);
    // The grout takes the first 0.03 of each unit tile, on its low x and low z sides.
    const bool grout = fx < 0.03 || fz < 0.03;
    if (grout) return {0.35, 0.33, 0.3};
    return dark ? Colour{0.45, 0.22, 0.12} : Colour{0.88, 0.8, 0.62};
}

Colour ceilingColour(double x, double z) {
    const double r = std::sqrt(x * x + z * z);
    if (r < 0.6) return {1.0, 0.97, 0.85};
    if (r < 0.7) return {0.7, 0.65, 0.5};
    // Brightness falls with distance from the lamp overhead: at r = 1 the factor is 0.8 + 0.2 /
    // 1.2, about 0.97.
    return Colour{0.93, 0.93, 0.9} * (0.8 + 0.2 / (1 + 0.2 * r * r));
}

// A wall in its own coordinates: a along it (centre 0), y up.
Colour wallColour(int wall, double a, double y) {
    static const Colour PAINT[4] = {{0.55, 0.7, 0.85}, {0.85, 0.6, 0.45}, {0.6, 0.8, 0.55}, {0.85, 0.75, 0.4}};
    // These bands run round all four walls and return first, so the switch below only decides
    // heights above them. wall must be 0..3, as it indexes PAINT.
    if (y < FLOOR + 0.15) return {0.3, 0.2, 0.15};  // skirting board
    if (y < -0.5) return PAINT[wall] * 0.7;         // lower panel
    if (std::fabs(y + 0.5) < 0.04) return {0.95, 0.95, 0.95};
    switch (wall) {
        case 0:  // ahead: a window of four panes with a sky behind
            if (inside(a, -1.6, 1.6) && inside(y, -0.3, 1.9)) {
                // The bars cross at a = 0 and y = 0.8, the middle of the opening; the outer 0.1 on
                // each side is frame.
                if (std::fabs(a) < 0.06 || std::fabs(y - 0.8) < 0.06 || std::fabs(a) > 1.5 || y < -0.2 || y > 1.8)
                    return {0.97, 0.97, 0.97};
                // h runs from 0 at the sill to 1 at the top (2.2 higher), blending pale sky into
                // deeper blue.
                const double h = (y + 0.3) / 2.2;
                return Colour{0.55, 0.75, 0.98} * (1 - h) + Colour{0.2, 0.45, 0.9} * h;
            }
            break;
        case 1:  // right: two pictures
            if (inside(a, -3.2, -1.2) && inside(y, 0.0, 1.4))
                return std::fabs(a + 2.2) > 0.9 || y < 0.1 || y > 1.3 ? Colour{0.25, 0.15, 0.05}
                                                                      : Colour{0.9, 0.35, 0.2} * (0.6 + 0.4 * y);
            if (inside(a, 0.8, 2.8) && inside(y, 0.0, 1.4))
                return std::fabs(a - 1.8) > 0.9 || y < 0.1 || y > 1.3 ? Colour{0.25, 0.15, 0.05}
                                                                      : Colour{0.2, 0.5, 0.3} * (0.7 + 0.3 * std::sin(6 * a));
            break;
        case 2:  // behind: a door
            if (inside(a, -0.6, 0.6) && y < 0.9) {
                if (std::fabs(a) > 0.52 || y > 0.82) return {0.95, 0.95, 0.95};
                if (std::fabs(a - 0.4) < 0.05 && std::fabs(y + 0.45) < 0.05) return {0.9, 0.8, 0.3};
                return {0.5, 0.3, 0.15};
            }
            break;
        default:  // left: stripes
            // Stripes 0.25 wide repeat every 0.5, mirrored about a = 0: a = 0.1 is darkened, a =
            // 0.3 keeps the plain paint.
            if (std::fmod(std::fabs(a) + 10, 0.5) < 0.25) return PAINT[wall] * 0.88;
            break;
    }
    return PAINT[wall];
}

}  // namespace

Colour roomColour(Vec3d d) {
    // The nearest plane the ray from the viewer meets.
    double best = INFINITY;
    Colour colour;
    // Distances are multiples of d, true lengths when d is a unit vector. The strict comparison
    // keeps the earlier surface on a tie, and best later sets the dimming.
    auto consider = [&](double distance, const Colour& c) {
        if (distance > 0 && distance < best) {
            best = distance;
            colour = c;
        }
    };
    // The sign tests avoid dividing by zero and skip planes behind the ray. For d = (0, -0.6,
    // -0.8) the floor is at 1.6 / 0.6 = 2.67 and the wall ahead at 5 / 0.8 = 6.25, so the floor
    // wins.
    if (d.y < 0) {
        const double k = FLOOR / d.y;
        consider(k, floorColour(d.x * k, d.z * k));
    }
    if (d.y > 0) {
        const double k = CEILING / d.y;
        consider(k, ceilingColour(d.x * k, d.z * k));
    }
    if (d.z < 0) {
        const double k = -HALF_DEPTH / d.z;
        consider(k, wallColour(0, d.x * k, d.y * k));
    }
    // The coordinate along each wall (x, z, -x, -z in turn) is signed to grow to the viewer's
    // right when facing that wall.
    if (d.x > 0) {
        const double k = HALF_WIDTH / d.x;
        consider(k, wallColour(1, d.z * k, d.y * k));
    }
    if (d.z > 0) {
        const double k = HALF_DEPTH / d.z;
        consider(k, wallColour(2, -d.x * k, d.y * k));
    }
    if (d.x < 0) {
        const double k = -HALF_WIDTH / d.x;
        consider(k, wallColour(3, -d.z * k, d.y * k));
    }
    // Light falls off away from the lamp.
    return colour * (0.75 + 0.25 / (1 + 0.02 * best * best));
}
