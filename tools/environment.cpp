#include "environment.h"

#include <cmath>

#include "noise.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Overall brightness before the soft knee: a deep sky leaves headroom for the
// phases that add the reflection to the planet texture.
constexpr double EXPOSURE = 0.8;

const Vec3d SUN = normalized(Vec3d{0.34, 0.24, 0.91});
constexpr double SUN_RADIUS = 0.022;  // radians, about 1.3 degrees

// Late afternoon: a deep blue zenith, haze warm toward the sun and cool away
// from it.
const Colour ZENITH{0.09, 0.21, 0.52};
const Colour HORIZON_SUNWARD{0.86, 0.70, 0.52};
const Colour HORIZON_AWAY{0.46, 0.57, 0.72};
const Colour HORIZON{0.62, 0.63, 0.64};  // the haze in between, for far land and sea
const Colour SUN_GLOW{1.00, 0.72, 0.42};
const Colour SUN_DISC{1.00, 0.98, 0.92};

double azimuthOf(Vec3d d) { return std::atan2(d.x, -d.z); }

// Soft knee above 0.8 so that the sun and its glow saturate smoothly.
double tone(double v) {
    if (v <= 0.8) return v < 0 ? 0 : v;
    return 0.8 + 0.2 * (1 - std::exp(-(v - 0.8) / 0.2));
}

Colour toned(Colour c) { return {tone(c.x), tone(c.y), tone(c.z)}; }

// Sky without clouds, for directions at or above the horizon.
Colour clearSky(Vec3d d) {
    double up = std::max(d.y, 0.0);
    double horizonWeight = std::pow(1 - up, 4.0);
    double mu = std::max(dot(d, SUN), 0.0);
    Colour horizon = mix(HORIZON_AWAY, HORIZON_SUNWARD, std::pow((dot(d, SUN) + 1) / 2, 2.0));
    Colour sky = mix(ZENITH, horizon, horizonWeight);
    double glow = 0.20 * std::pow(mu, 6.0) + 0.35 * std::pow(mu, 40.0) + 0.6 * std::pow(mu, 400.0);
    // The haze near the horizon is brighter and warmer toward the sun.
    glow += 0.18 * horizonWeight * std::pow(mu, 3.0);
    return sky + SUN_GLOW * glow;
}

double sunDisc(Vec3d d) {
    double angle = std::acos(std::min(1.0, dot(d, SUN)));
    return 1 - smoothstep(SUN_RADIUS * 0.85, SUN_RADIUS * 1.15, angle);
}

// Cloud cover of the sky dome: fractal noise on a flat cloud layer above
// the viewer, seen in perspective.
struct CloudSample {
    double cover;  // 0 clear .. 1 opaque
    double light;  // 0 shadowed underside .. 1 sunlit
};

double cloudDensity(double u, double v) {
    Vec3d p{u, v, 3.7};
    Vec3d warp{fractalNoise(p * 0.7 + Vec3d{11, 0, 0}, 3, 0.5, 71),
               fractalNoise(p * 0.7 + Vec3d{0, 23, 0}, 3, 0.5, 72), 0};
    double large = fractalNoise(Vec3d{u * 0.25, v * 0.25, 1.3}, 2, 0.5, 73);
    double n = fractalNoise(p + warp * 0.8, 6, 0.52, 74);
    return n + 0.55 * large;
}

CloudSample clouds(Vec3d d) {
    if (d.y <= 0.0) return {0, 0};
    double k = 1.0 / (d.y + 0.06);
    double u = d.x * k * 1.3, v = d.z * k * 1.3;
    double density = cloudDensity(u, v);
    double cover = smoothstep(0.05, 0.55, density);
    // Thin toward the horizon, where the layer is far away and hazy.
    cover *= smoothstep(0.0, 0.12, d.y);
    // Sunlit where the density falls off toward the sun.
    Vec3d towardSun = normalized(Vec3d{SUN.x, 0, SUN.z});
    double ahead = cloudDensity(u + towardSun.x * 0.09, v + towardSun.z * 0.09);
    double light = clamp01(0.55 + (density - ahead) * 2.5);
    return {cover, light};
}

Colour skyWithClouds(Vec3d d, bool withSunDisc) {
    Colour sky = clearSky(d);
    CloudSample c = clouds(d);
    if (withSunDisc) sky = mix(sky, SUN_DISC * 3.0, sunDisc(d) * (1 - c.cover));
    if (c.cover <= 0) return sky;
    double mu = std::max(dot(d, SUN), 0.0);
    Colour shadow{0.42, 0.44, 0.56};
    Colour lit = mix(Colour{0.95, 0.94, 0.92}, Colour{1.0, 0.84, 0.66}, std::pow(mu, 2.0));
    Colour cloud = mix(shadow, lit, c.light);
    // Thin cloud edges near the sun glow.
    cloud = cloud + SUN_GLOW * (0.9 * std::pow(mu, 30.0) * (1 - c.cover * 0.6));
    // Far clouds fade into the haze.
    double haze = std::pow(1 - std::max(d.y, 0.0), 8.0) * 0.6;
    cloud = mix(cloud, clearSky(d), haze);
    return mix(sky, cloud, c.cover);
}

// The coast: height of the hills above the horizon (radians) by azimuth, for
// the far range and the nearer hills. Zero toward the sun, where the open sea
// meets the sky.
double landMask(double azimuth) {
    double sunAzimuth = std::atan2(SUN.x, -SUN.z);
    double delta = std::fabs(std::remainder(azimuth - sunAzimuth, 2 * PI));
    return smoothstep(1.2, 2.0, delta);
}

double ridge(double azimuth, double radius, int octaves, std::uint32_t seed) {
    Vec3d p{std::cos(azimuth) * radius, std::sin(azimuth) * radius, 0.5};
    return fractalNoise(p, octaves, 0.5, seed);
}

double farHills(double azimuth) {
    double mask = landMask(azimuth);
    if (mask <= 0) return -1;
    double h = 0.028 + 0.075 * ridge(azimuth, 3.0, 6, 81) + 0.035 * std::fabs(ridge(azimuth, 7.0, 3, 82));
    return h * mask - 0.004 * (1 - mask);
}

double nearHills(double azimuth) {
    double mask = landMask(azimuth) * smoothstep(-0.2, 0.3, ridge(azimuth, 1.5, 2, 83));
    if (mask <= 0) return -1;
    double h = 0.016 + 0.06 * ridge(azimuth, 5.0, 6, 84);
    return h * mask - 0.004 * (1 - mask);
}

// Colour of the land at elevation angle e (radians) on a hill range whose
// crest is at `crest`; `distanceHaze` 0..1.
Colour hillColour(Vec3d d, double e, double crest, double distanceHaze, std::uint32_t seed) {
    double azimuth = azimuthOf(d);
    Vec3d p{std::cos(azimuth) * 40, std::sin(azimuth) * 40, e * 300};
    double detail = fractalNoise(p, 5, 0.55, seed);
    Colour meadow{0.26, 0.38, 0.17};
    Colour forest{0.12, 0.24, 0.11};
    Colour rock{0.42, 0.40, 0.34};
    Colour land = mix(meadow, forest, smoothstep(-0.3, 0.4, detail));
    land = mix(land, rock, smoothstep(0.35, 0.8, detail) * 0.6);
    // Sunlit slopes: the crest's rise toward the sun's azimuth.
    double sunAzimuth = std::atan2(SUN.x, -SUN.z);
    double slope = (crest - e) / std::max(crest + 0.01, 0.01);
    double facing = 0.85 + 0.25 * std::cos(azimuth - sunAzimuth) * (1 - slope);
    land = land * facing;
    // Aerial perspective: far land takes on the colour of the horizon.
    double haze = clamp01(distanceHaze + 0.25 * smoothstep(0.0, -0.01, e));
    return mix(land, HORIZON * 0.92, haze);
}

// Land or sky, without the sea: what the water mirrors.
Colour aboveSea(Vec3d d, bool withSunDisc) {
    double e = std::asin(std::max(-1.0, std::min(1.0, d.y)));
    double azimuth = azimuthOf(d);
    double nearCrest = nearHills(azimuth);
    if (e < nearCrest) return hillColour(d, e, nearCrest, 0.18, 91);
    double farCrest = farHills(azimuth);
    if (e < farCrest) return hillColour(d, e, farCrest, 0.50, 92);
    return skyWithClouds(Vec3d{d.x, std::max(d.y, 0.0), d.z}, withSunDisc);
}

Colour sea(Vec3d d) {
    double down = -d.y;  // > 0
    double distance = 1.0 / down;  // along the water, the viewer one unit above it
    Vec3d spot{d.x * distance, 0, d.z * distance};
    // Waves: gradient of fractal noise, flattened with distance where a
    // pixel spans many of them.
    double scale = 0.9, h = 0.02;
    auto height = [&](double x, double z) {
        return fractalNoise(Vec3d{x * scale, z * scale * 1.7, 0.3}, 5, 0.5, 61);
    };
    double gx = (height(spot.x + h, spot.z) - height(spot.x - h, spot.z)) / (2 * h);
    double gz = (height(spot.x, spot.z + h) - height(spot.x, spot.z - h)) / (2 * h);
    double amplitude = 0.10 / (1 + distance / 12.0);
    Vec3d normal = normalized(Vec3d{-gx * amplitude, 1, -gz * amplitude});
    Vec3d r = reflected(d, normal);
    if (r.y < 0.002) r.y = 0.002;
    r = normalized(r);
    Colour mirrored = aboveSea(r, false);
    // Glitter: the sun seen in the ruffled water, broader than the disc.
    double mu = std::max(dot(r, SUN), 0.0);
    double glitter = 4.0 * std::pow(mu, 1500.0) + 0.5 * std::pow(mu, 120.0);
    double cosine = clamp01(-dot(d, normal));
    double fresnel = 0.02 + 0.98 * std::pow(1 - cosine, 5.0);
    Colour deep{0.03, 0.13, 0.19};
    Colour shallow{0.06, 0.23, 0.28};
    Colour water = mix(shallow, deep, clamp01(down * 1.5));
    Colour c = mix(water, mirrored, fresnel) + SUN_DISC * (glitter * (0.3 + fresnel));
    // A touch of haze at the very horizon softens the line.
    double haze = std::pow(1 - down, 60.0) * 0.5;
    return mix(c, HORIZON, haze);
}

}  // namespace

Vec3d sunDirection() { return SUN; }

Colour environmentColour(Vec3d d) {
    double e = std::asin(std::max(-1.0, std::min(1.0, d.y)));
    double azimuth = azimuthOf(d);
    // The coast continues a little below the horizon line before the water.
    double coastBelow = -0.004;
    bool land = (nearHills(azimuth) > e || farHills(azimuth) > e) && e > coastBelow &&
                (nearHills(azimuth) > coastBelow || farHills(azimuth) > coastBelow);
    Colour c = d.y >= 0 || land ? aboveSea(d, true) : sea(d);
    return toned(c * EXPOSURE);
}
