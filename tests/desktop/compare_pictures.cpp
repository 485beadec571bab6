// compare_pictures [--seams] EXPECTED.bmp ACTUAL.bmp [WHAT]: prints how far
// the pictures lie apart and exits 0 when they are the same frame drawn two
// ways (tests/support/picture_tolerance.h), 1 otherwise, 2 when a file cannot
// be read. --seams: ACTUAL comes from an OpenGL ES context, which filters cube
// maps across face seams where desktop GL does not, so the sphere map made
// from the cube map differs along the seams' images; one pixel in 400 may then
// differ by up to 64 levels.
#include <cstdio>
#include <cstring>

#include "tests/desktop/bmp_picture.h"
#include "tests/support/picture_tolerance.h"

int main(int argc, char** argv) {
    PictureTolerance tolerance;
    if (argc > 1 && std::strcmp(argv[1], "--seams") == 0) {
        tolerance.straysPer = 400;
        tolerance.strayLevels = 64;
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: compare_pictures EXPECTED.bmp ACTUAL.bmp [WHAT]\n");
        return 2;
    }
    Picture expected, actual;
    if (!loadBmp(argv[1], expected) || !loadBmp(argv[2], actual)) {
        std::fprintf(stderr, "compare_pictures: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    const char* what = argc > 3 ? argv[3] : argv[2];
    if (expected.w != actual.w || expected.h != actual.h) {
        std::printf("FAIL %s: %dx%d, expected %dx%d\n", what, actual.w, actual.h, expected.w, expected.h);
        return 1;
    }
    const PictureMeasure m =
        measurePictures(actual.w, actual.h, actual.rgb.data(), expected.rgb.data(), tolerance);
    const bool ok = withinTolerance(m, tolerance);
    std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", what, describe(m).c_str());
    return ok ? 0 : 1;
}
