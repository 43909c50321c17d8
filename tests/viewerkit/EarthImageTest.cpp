#include <gtest/gtest.h>

#include <string>

#include "Bmp.h"
#include "EarthImage.h"

namespace {

// The image the viewer wears, as committed: 24-bit, 2048 x 1024, bottom-up.
TEST(EarthImage, CommittedFileLoads) {
    const std::string path = std::string(UVSPHERE_DATA_DIR) + "/" + kEarthImageFile;
    Bmp image;
    ASSERT_TRUE(image.load(path.c_str())) << path << ": " << image.lastError;
    EXPECT_EQ(image.width, 2048);
    EXPECT_EQ(image.height, 1024);
    EXPECT_EQ(image.bitCount, 24);
    EXPECT_EQ(image.dataSize, 6291456);
    ASSERT_EQ(image.pixelsRgb.size(), 6291456U);
    std::size_t exchanged = 0;
    for (std::size_t at = 0; at < image.pixelsRgb.size(); at += 3) {
        exchanged += image.pixelsRgb[at] == image.pixels[at + 2] &&
                     image.pixelsRgb[at + 1] == image.pixels[at + 1] &&
                     image.pixelsRgb[at + 2] == image.pixels[at];
    }
    EXPECT_EQ(exchanged, 2048U * 1024U) << "pixels whose red and blue were exchanged";
}

}  // namespace
