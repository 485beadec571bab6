#include "planet.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "parallel_rows.h"
#include "picture_files.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double LAND_FRACTION = 0.33;
// The demo adds the bump-mapped reflection of the sky to this texture, so the
// planet keeps to about two thirds of full brightness; at full brightness
// the sum would wash out to white.
constexpr double BRIGHTNESS = 0.65;

Vec3d surfacePoint(double longitude, double latitude) {
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
            std::cos(latitude) * std::cos(longitude)};
}

// Elevation before the sea level is chosen: large warped continents with
// finer relief.
double elevation(Vec3d p) {
    Vec3d warp{fractalNoise(p * 1.1 + Vec3d{3, 0, 0}, 4, 0.5, 11),
               fractalNoise(p * 1.1 + Vec3d{0, 7, 0}, 4, 0.5, 12),
               fractalNoise(p * 1.1 + Vec3d{0, 0, 5}, 4, 0.5, 13)};
    Vec3d q = p + warp * 0.35;
    double continents = fractalNoise(q * 1.3, 4, 0.5, 14);
    double relief = fractalNoise(q * 5.0, 6, 0.5, 15);
    // Mountain chains: ridged noise, stronger inland.
    double ridged = 1 - std::fabs(fractalNoise(q * 3.2 + Vec3d{9, 9, 9}, 5, 0.5, 16));
    return continents + 0.22 * relief + 0.16 * ridged * ridged * smoothstep(-0.1, 0.4, continents);
}

struct Field {
    int width, height;
    std::vector<double> values;
    double at(int x, int y) const {
        x = ((x % width) + width) % width;
        y = std::clamp(y, 0, height - 1);
        return values[static_cast<size_t>(y) * width + x];
    }
};

Colour oceanColour(double depth) {
    Colour shallow{0.12, 0.46, 0.56};
    Colour middle{0.04, 0.22, 0.44};
    Colour deep{0.015, 0.07, 0.22};
    if (depth < 0.08) return mix(shallow, middle, smoothstep(0.0, 0.08, depth));
    return mix(middle, deep, smoothstep(0.08, 0.6, depth));
}

Colour landColour(double height, double latitudeDegrees, double moisture, double variation) {
    double absLatitude = std::fabs(latitudeDegrees);
    // Warm at the equator, cold at the poles and on the heights.
    double temperature = 1 - absLatitude / 75.0 - height * 0.9 + variation * 0.12;
    // Dry belts around 25 degrees, wet at the equator and in the middle latitudes.
    double wet = 0.22 + 0.9 * moisture + 0.35 * std::exp(-absLatitude * absLatitude / 150.0) -
                 0.45 * std::exp(-(absLatitude - 24) * (absLatitude - 24) / 90.0);

    Colour rainforest{0.07, 0.27, 0.08};
    Colour forest{0.14, 0.33, 0.12};
    Colour grass{0.36, 0.46, 0.20};
    Colour savanna{0.58, 0.54, 0.30};
    Colour desert{0.80, 0.70, 0.52};
    Colour redDesert{0.72, 0.55, 0.38};
    Colour tundra{0.44, 0.43, 0.36};
    Colour rock{0.45, 0.39, 0.33};
    Colour snow{0.93, 0.95, 0.98};

    Colour dry = mix(desert, redDesert, smoothstep(-0.2, 0.5, variation));
    Colour green = mix(forest, rainforest, smoothstep(0.55, 0.85, temperature));
    Colour temperate = mix(grass, green, smoothstep(0.0, 0.35, wet));
    Colour warm = mix(dry, mix(savanna, temperate, smoothstep(0.05, 0.35, wet)), smoothstep(-0.25, 0.05, wet));
    Colour c = mix(tundra, warm, smoothstep(0.18, 0.38, temperature));
    c = mix(c, rock, smoothstep(0.35, 0.65, height));
    c = mix(c, snow, smoothstep(0.12, 0.02, temperature));
    return c;
}

}  // namespace

std::vector<std::uint8_t> renderPlanet(int width, int height) {
    auto longitudeOf = [&](int column) { return (column + 0.5) / width * 2 * PI; };
    auto latitudeOf = [&](int row) { return PI / 2 - (row + 0.5) / height * PI; };  // row 0 = north

    Field field{width, height, std::vector<double>(static_cast<size_t>(width) * height)};
    forEachRow(height, [&](int row) {
        for (int column = 0; column < width; ++column)
            field.values[static_cast<size_t>(row) * width + column] =
                elevation(surfacePoint(longitudeOf(column), latitudeOf(row)));
    });

    // Sea level: the elevation below which 1 - LAND_FRACTION of the surface
    // lies, each row weighted by its area.
    std::vector<std::pair<double, double>> weighted;
    weighted.reserve(field.values.size());
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            weighted.push_back({field.at(column, row), std::cos(latitudeOf(row))});
    std::sort(weighted.begin(), weighted.end());
    double total = 0;
    for (const auto& w : weighted) total += w.second;
    double seaLevel = weighted.back().first, running = 0;
    for (const auto& w : weighted) {
        running += w.second;
        if (running >= total * (1 - LAND_FRACTION)) {
            seaLevel = w.first;
            break;
        }
    }
    double highest = weighted.back().first;

    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    forEachRow(height, [&](int row) {
        double latitude = latitudeOf(row);
        double latitudeDegrees = latitude * 180 / PI;
        for (int column = 0; column < width; ++column) {
            Vec3d p = surfacePoint(longitudeOf(column), latitude);
            double e = field.at(column, row);
            // Land and sea blend over about a pixel's worth of elevation, so
            // the coast is smooth rather than stair-stepped.
            double slope = std::fabs(field.at(column + 1, row) - field.at(column - 1, row)) +
                           std::fabs(field.at(column, row + 1) - field.at(column, row - 1));
            double coastWidth = std::max(slope * 0.35, 1e-4);
            double landWeight = smoothstep(seaLevel - coastWidth, seaLevel + coastWidth, e);
            Colour sea = oceanColour(std::max(seaLevel - e, 0.0) / (seaLevel + 1.2));
            Colour c = sea;
            if (landWeight > 0) {
                double h = std::max(e - seaLevel, 0.0) / (highest - seaLevel);
                double moisture = fractalNoise(p * 2.5 + Vec3d{4, 4, 4}, 5, 0.5, 21);
                double variation = fractalNoise(p * 8.0, 3, 0.5, 22);
                Colour land = landColour(h, latitudeDegrees, moisture, variation);
                // Fine mottling of vegetation and soil.
                double mottle = fractalNoise(p * 40.0, 3, 0.5, 23);
                land = land * (1 + 0.12 * mottle);
                // Relief shading, light from the north-west. East steps span
                // fewer kilometres toward the poles.
                double east = (field.at(column + 1, row) - field.at(column - 1, row)) /
                              std::max(std::cos(latitude), 0.05);
                double north = field.at(column, row - 1) - field.at(column, row + 1);
                double shade = 1 + 5.0 * (north * 0.6 - east * 0.8);
                land = land * std::clamp(shade, 0.6, 1.35);
                c = mix(sea, land, landWeight);
            }
            // Polar ice over land and sea, with a ragged edge and drifting
            // floes in front of it.
            double absLatitude = std::fabs(latitudeDegrees);
            double iceEdge = 74.5 + 4 * fractalNoise(p * 3.0, 5, 0.5, 31) +
                             1.2 * fractalNoise(p * 16.0, 3, 0.5, 33);
            double ice = smoothstep(iceEdge - 0.5, iceEdge + 0.5, absLatitude);
            double floes = smoothstep(0.15, 0.35, fractalNoise(p * 30.0, 3, 0.5, 34)) *
                           smoothstep(iceEdge - 4, iceEdge, absLatitude);
            ice = std::max(ice, floes * 0.9);
            double texture = fractalNoise(p * 7.0, 5, 0.55, 32);
            Colour iceColour = mix(Colour{0.78, 0.85, 0.92}, Colour{0.98, 0.99, 1.0},
                                   clamp01(0.65 + 0.9 * texture));
            c = mix(c, iceColour, ice);
            // Cloud wisps, stretched along the parallels; more at the
            // equator and in the stormy middle latitudes, fewer over the
            // dry belts.
            Vec3d stretched{p.x * 2.6, p.y * 5.0, p.z * 2.6};
            Vec3d swirl{fractalNoise(stretched * 0.5 + Vec3d{1, 2, 3}, 3, 0.5, 41),
                        fractalNoise(stretched * 0.5 + Vec3d{4, 5, 6}, 3, 0.5, 42), 0};
            double cloud = fractalNoise(stretched + swirl * 1.2, 6, 0.55, 43);
            double absLat = absLatitude;
            double belt = 0.15 * std::exp(-absLat * absLat / 60.0) +
                          0.15 * std::exp(-(absLat - 55) * (absLat - 55) / 120.0) -
                          0.15 * std::exp(-(absLat - 25) * (absLat - 25) / 80.0);
            double cover = smoothstep(0.12, 0.85, cloud + belt) * 0.8;
            c = mix(c, Colour{0.97, 0.97, 0.98}, cover);

            c = c * BRIGHTNESS;
            std::uint8_t* out = &rgb[(static_cast<size_t>(row) * width + column) * 3];
            out[0] = toByte(c.x);
            out[1] = toByte(c.y);
            out[2] = toByte(c.z);
        }
    });
    return rgb;
}
