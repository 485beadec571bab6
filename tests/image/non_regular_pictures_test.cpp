// Pictures that are not regular files: every reader, and the check of a
// dropped file, come back at once with nothing, as for a file that cannot be
// opened, instead of waiting for a FIFO's writer or reading /dev/zero for
// ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "image/image.h"
#include "image/image_readers.h"
#include "image/picture_check.h"
#include "tests/support/non_regular_files.h"

namespace {

class NonRegularPictures : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/embm-non-regular-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << dir;
    }
    std::string dir;
};

TEST_F(NonRegularPictures, EveryReaderAndTheCheckRefuseThem) {
    int made = 0;
    for (const non_regular::Kind& kind : non_regular::KINDS) {
        for (const char* extension : {"jpg", "jpeg", "bmp", "tga"}) {
            SCOPED_TRACE(std::string(kind.what) + " named ." + extension);
            const std::string path = dir + "/picture" + std::to_string(made++) + "." + extension;
            kind.make(path);
            Image image;
            PictureVerdict verdict = PictureVerdict::Readable;
            ASSERT_TRUE(non_regular::withinBound(
                [&] {
                    image = readImageByExtension(path.c_str(), extension);
                    verdict = checkPicture(path.c_str());
                },
                path));
            EXPECT_EQ(image.pixels, nullptr);
            releasePixels(image);
            EXPECT_EQ(verdict, PictureVerdict::CannotOpen);
        }
    }
}

}  // namespace
