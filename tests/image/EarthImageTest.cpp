#include <gtest/gtest.h>

#include <string>

#include "Bmp.h"
#include "Texture.h"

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
    EXPECT_EQ(image.pixelsRgb.size(), 6291456U);
}

}  // namespace
