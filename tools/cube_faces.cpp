/*
 * Turns the surroundings into six square pictures by sending a grid of directions per pixel
 * through environmentColour and averaging the answers. The position of a face in FACES is its
 * number k; the file names and the cross layout in the generator depend on that order.
 */
#include "cube_faces.h"

#include "environment.h"
#include "parallel_rows.h"
#include "picture_files.h"

const CubeFace FACES[6] = {
    {"right", {1, -1, -1}, {0, 0, 2}, {0, 2, 0}},
    {"left", {-1, -1, 1}, {0, 0, -2}, {0, 2, 0}},
    {"top", {-1, 1, -1}, {2, 0, 0}, {0, 0, 2}},
    {"bottom", {-1, -1, 1}, {2, 0, 0}, {0, 0, -2}},
    {"back", {1, -1, 1}, {-2, 0, 0}, {0, 2, 0}},
    {"front", {-1, -1, -1}, {2, 0, 0}, {0, 2, 0}},
};

std::vector<std::uint8_t> renderFace(int k, int size, int samples) {
    const CubeFace& face = FACES[k];
    std::vector<std::uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    forEachRow(size, [&](int row) {
        for (int column = 0; column < size; ++column) {
            Colour sum;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    double s = (column + (i + 0.5) / samples) / size;
                    // Row 0 of the picture is its top: t = 1 there.
                    double t = 1 - (row + (j + 0.5) / samples) / size;
                    Vec3d d = face.origin + face.edgeU * s + face.edgeV * t;
                    sum = sum + environmentColour(normalized(d));
                }
            }
            sum = sum * (1.0 / (samples * samples));
            // A row writes only its own size * 3 bytes, so rows share no output and may finish in
            // any order. Widening before the multiplication keeps the index out of int range
            // limits.
            std::uint8_t* out = &rgb[(static_cast<size_t>(row) * size + column) * 3];
            out[0] = toByte(sum.x);
            out[1] = toByte(sum.y);
            out[2] = toByte(sum.z);
        }
    });
    return rgb;
}
