#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Bmp.h"
#include "BmpBytes.h"
#include "GlContext.h"
#include "GlHeaders.h"
#include "ScratchFile.h"
#include "Texture.h"
#include "TextureReadback.h"

namespace {

std::string scratchFile(const std::string& name, const ByteList& bytes) {
    std::string path = scratchFilePath("texture_test_", name);
    writeFile(path, bytes);
    return path;
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureGlContext()) {
            GTEST_SKIP() << "no private X server for a GL context";
        }
        // As the viewer leaves it before making its texture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

TEST_F(TextureTest, EachDepthGetsItsFormatAndThePackedRows) {
    struct Case {
        const char* name;
        ByteList file;
        GLenum format;
        std::size_t components;
    };
    // Row lengths of 1, 2, 3 and 6 bytes would be misread with an alignment of 4.
    // Sizes stay powers of two so that GLU keeps level 0 as given.
    const Case cases[] = {
        {"8-bit 2 x 2", makeBmp(imageHeader(2, 2, 8), paddedRows({{1, 2}, {3, 4}})), GL_LUMINANCE,
         1},
        {"8-bit 1 x 4", makeBmp(imageHeader(1, 4, 8), paddedRows({{9}, {8}, {7}, {6}})),
         GL_LUMINANCE, 1},
        {"24-bit 2 x 2",
         makeBmp(imageHeader(2, 2, 24), paddedRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})),
         GL_RGB, 3},
        {"24-bit 1 x 2 top-down",
         makeBmp(imageHeader(1, -2, 24), paddedRows({{1, 2, 3}, {4, 5, 6}})), GL_RGB, 3},
        {"32-bit 2 x 2",
         makeBmp(imageHeader(2, 2, 32), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         GL_RGBA, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchFile("depth", c.file);
        Bmp image;
        ASSERT_TRUE(image.load(path.c_str())) << image.lastError;

        std::ostringstream report;
        const unsigned int name = createTexture(path.c_str(), report);
        std::remove(path.c_str());
        ASSERT_NE(name, 0U);
        EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        EXPECT_EQ(stateInteger(GL_UNPACK_ALIGNMENT), 4);
        // GLU uploads level 0 last, with the component count as its format.
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.components));
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_LUMINANCE_SIZE) > 0, c.format == GL_LUMINANCE);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_RED_SIZE) > 0, c.format != GL_LUMINANCE);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_ALPHA_SIZE) > 0, c.format == GL_RGBA);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), image.width);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_HEIGHT), image.height);
        EXPECT_EQ(levelZero(c.format, image.pixelsRgb.size()),
                  ByteList(image.pixelsRgb.begin(), image.pixelsRgb.end()));
        EXPECT_EQ(levelInteger(1, GL_TEXTURE_HEIGHT), image.height / 2);  // mipmaps were built
        EXPECT_EQ(image.pixelsRgb.size(),
                  static_cast<std::size_t>(image.width) * image.height * c.components);
    }
}

TEST_F(TextureTest, ParametersAndReportAreFixed) {
    const std::string path = scratchFile(
        "report", makeBmp(imageHeader(2, -2, 24),
                          paddedRows({{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0, 0, 0, 0xFF, 0}})));
    std::ostringstream report;
    ASSERT_NE(createTexture(path.c_str(), report), 0U);
    std::remove(path.c_str());
    EXPECT_EQ(report.str(),
              "===== Bmp =====\n"
              "Width: 2 pixels\n"
              "Height: 2 pixels\n"
              "Bit Count: 24 bits\n"
              "Data Size: 12 bytes\n"
              "\n");
    EXPECT_EQ(textureInteger(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureInteger(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureInteger(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureInteger(GL_TEXTURE_WRAP_T), GL_REPEAT);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    // Top row red, white from a top-down file: the first texels are red, white.
    EXPECT_EQ(levelZero(GL_RGB, 12),
              (ByteList{0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0}));
}

TEST_F(TextureTest, CallersUnpackAlignmentIsRestored) {
    const std::string path =
        scratchFile("alignment", makeBmp(imageHeader(1, 1, 24), paddedRows({{1, 2, 3}})));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    std::ostringstream report;
    EXPECT_NE(createTexture(path.c_str(), report), 0U);
    std::remove(path.c_str());
    EXPECT_EQ(stateInteger(GL_UNPACK_ALIGNMENT), 8);
}

TEST_F(TextureTest, ImagesAsLargeAsGlTakesBecomeTexturesAndOnePixelMoreIsRefused) {
    const int largest = stateInteger(GL_MAX_TEXTURE_SIZE);
    const struct {
        const char* name;
        int width;
        int height;
        bool made;
    } cases[] = {
        {"as wide as the limit", largest, 1, true},
        {"as high as the limit", 1, largest, true},
        {"one pixel wider", largest + 1, 1, false},
        {"one pixel higher", 1, largest + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Top-down rows, so the texels come out in the order written here.
        std::vector<ByteList> rows(static_cast<std::size_t>(c.height),
                                   ByteList(static_cast<std::size_t>(c.width)));
        ByteList texels;
        for (ByteList& row : rows) {
            for (std::uint8_t& value : row) {
                value = static_cast<std::uint8_t>(texels.size() * 7);
                texels.push_back(value);
            }
        }
        const std::string path =
            scratchFile("limit", makeBmp(imageHeader(c.width, -c.height, 8), paddedRows(rows)));
        std::ostringstream report;
        std::string reason;
        const GLuint name = createTexture(path.c_str(), report, &reason);
        std::remove(path.c_str());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (c.made) {
            ASSERT_NE(name, 0U) << reason;
            EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), c.width);
            EXPECT_EQ(levelInteger(0, GL_TEXTURE_HEIGHT), c.height);
            EXPECT_EQ(levelZero(GL_LUMINANCE, texels.size()), texels);
            EXPECT_NE(report.str().find("Width: " + std::to_string(c.width) + " pixels\n"),
                      std::string::npos);
            glDeleteTextures(1, &name);
        } else {
            EXPECT_EQ(name, 0U);
            EXPECT_EQ(report.str(), "");
            EXPECT_EQ(reason, "The image is " + std::to_string(c.width) + " x " +
                                  std::to_string(c.height) +
                                  " pixels; GL takes textures of at most " +
                                  std::to_string(largest) + " pixels a side.");
        }
    }
}

// Every level of the bound texture, level 0 first, rows packed.
ByteList allLevels(GLenum format, std::size_t components) {
    ByteList texels;
    for (GLint level = 0; levelInteger(level, GL_TEXTURE_WIDTH) > 0; ++level) {
        const std::size_t bytes = static_cast<std::size_t>(levelInteger(level, GL_TEXTURE_WIDTH)) *
                                  static_cast<std::size_t>(levelInteger(level, GL_TEXTURE_HEIGHT)) *
                                  components;
        ByteList levelTexels(bytes);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, levelTexels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        texels.insert(texels.end(), levelTexels.begin(), levelTexels.end());
    }
    return texels;
}

// A power-of-two width over another height is the shape that GLU stretches
// to a power of two while reading a pixel past the end of what it is given;
// other sides that it stretches, and sides that it only halves, are here too.
// Run under valgrind (texture.reads_only_its_pixels) and, in the sanitizer
// build, with every GL and GLU read checked against a guard page
// (tests/support/GuardedPixelReads.cpp), this catches such a read; the texels
// must be those that GLU makes when it has bytes to spare behind the image.
TEST_F(TextureTest, ImagesReadOnlyTheirPixelsAndKeepTheirTexels) {
    const struct {
        const char* name;
        int width;
        int height;
        std::int16_t bitCount;
        GLenum format;
        std::size_t components;
        int stretchedWidth;
        int stretchedHeight;
    } cases[] = {
        {"16 x 3 at 8 bits", 16, 3, 8, GL_LUMINANCE, 1, 16, 4},
        {"16 x 3 at 24 bits", 16, 3, 24, GL_RGB, 3, 16, 4},
        {"16 x 3 at 32 bits", 16, 3, 32, GL_RGBA, 4, 16, 4},
        {"2048 x 1000 at 24 bits", 2048, 1000, 24, GL_RGB, 3, 2048, 1024},
        {"5 x 3 at 24 bits, both sides stretched", 5, 3, 24, GL_RGB, 3, 4, 4},
        {"3 x 16 at 32 bits, the width stretched", 3, 16, 32, GL_RGBA, 4, 4, 16},
        {"16 x 4 at 24 bits, only halved", 16, 4, 24, GL_RGB, 3, 16, 4},
        {"4 x 16 at 8 bits, only halved", 4, 16, 8, GL_LUMINANCE, 1, 4, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.components;
        const std::string path = scratchFile(
            "shapes",
            makeBmp(imageHeader(c.width, -c.height, c.bitCount),
                    paddedRows(steppedRows(rowBytes, static_cast<std::size_t>(c.height)))));
        Bmp image;
        ASSERT_TRUE(image.load(path.c_str())) << image.lastError;

        std::ostringstream report;
        std::string reason;
        const GLuint name = createTexture(path.c_str(), report, &reason);
        std::remove(path.c_str());
        ASSERT_NE(name, 0U) << reason;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(stateInteger(GL_UNPACK_ALIGNMENT), 4);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), c.stretchedWidth);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_HEIGHT), c.stretchedHeight);
        const ByteList made = allLevels(c.format, c.components);
        glDeleteTextures(1, &name);

        // The same pixels with a whole row of 0xFF behind them, for GLU alone.
        ByteList roomy(image.pixelsRgb.begin(), image.pixelsRgb.end());
        ASSERT_EQ(roomy.size(), rowBytes * static_cast<std::size_t>(c.height));
        roomy.resize(roomy.size() + rowBytes, 0xFF);
        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(c.components), c.width, c.height,
                          c.format, GL_UNSIGNED_BYTE, roomy.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const ByteList expected = allLevels(c.format, c.components);
        glDeleteTextures(1, &reference);
        EXPECT_EQ(made.size(), expected.size());
        EXPECT_TRUE(made == expected) << "the texels differ from GLU's own";

        // With its width kept and its height kept or stretched (from 3 rows to
        // 4, or from 1000 to 1024), the first row of level 0 lies wholly
        // within the image's top row.
        if (c.stretchedWidth == c.width) {
            EXPECT_TRUE(std::equal(made.begin(),
                                   made.begin() + static_cast<std::ptrdiff_t>(rowBytes),
                                   image.pixelsRgb.begin()))
                << "level 0 does not start with the image's top row";
        }
    }
}

TEST_F(TextureTest, WithoutACurrentContextItSaysSo) {
    const std::string path = scratchFile(
        "no_context", makeBmp(imageHeader(2, 2, 24), paddedRows({ByteList(6, 1), ByteList(6, 2)})));
    std::ostringstream report;
    std::string reason;
    GLuint name = 1;
    {
        const WithoutCurrentGlContext noContext;
        name = createTexture(path.c_str(), report, &reason);
    }
    std::remove(path.c_str());
    EXPECT_EQ(name, 0U);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(reason, "There is no current GL context to make a texture in.");
    EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), 0);  // the context came back as it was
}

TEST_F(TextureTest, NoTextureAndNoOutputForFilesItCannotUse) {
    BmpHeader sixteenBit = imageHeader(2, 2, 16);
    BmpHeader fourBit = imageHeader(2, 2, 4);
    const struct {
        const char* name;
        std::string path;
        bool refusedByReader;
        std::string reason;  // when empty, whatever the reader's lastError says
    } cases[] = {
        {"16-bit image", scratchFile("sixteen", makeBmp(sixteenBit, ByteList(8, 0x55))), false,
         "A texture needs an 8-, 24- or 32-bit image; this one has 16 bits per pixel."},
        {"refused image", scratchFile("four", makeBmp(fourBit, ByteList(8, 0))), true, ""},
        // The reader takes images of no pixels; there is no texture to make of them.
        {"0 x 0 image", scratchFile("empty", makeBmp(imageHeader(0, 0, 24), {})), false,
         "The image is 0 x 0 pixels; a texture needs at least one."},
        {"0 x 5 image", scratchFile("no_columns", makeBmp(imageHeader(0, 5, 32), {})), false,
         "The image is 0 x 5 pixels; a texture needs at least one."},
        {"5 x 0 image", scratchFile("no_rows", makeBmp(imageHeader(5, 0, 8), {})), false,
         "The image is 5 x 0 pixels; a texture needs at least one."},
        {"missing file", scratchFilePath("texture_test_", "missing"), true, ""},
        // Mesa aborts on sizes like these, even when only asked whether it
        // could take them; their two-byte stream could never fill such an
        // image, so the reader refuses them before GL sees them.
        {"56-byte RLE8 file claiming 2^25 pixels wide",
         scratchFile("rle_wide", rleFileClaiming(1 << 25, 1)), true,
         "The pixel data is shorter than the image."},
        {"56-byte RLE8 file claiming 2^25 pixels high",
         scratchFile("rle_high", rleFileClaiming(1, 1 << 25)), true,
         "The pixel data is shorter than the image."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp probe;
        ASSERT_EQ(probe.load(c.path.c_str()), !c.refusedByReader) << probe.lastError;
        const std::string expectedReason =
            c.refusedByReader && c.reason.empty() ? probe.lastError : c.reason;
        GLuint before = 0;
        glGenTextures(1, &before);

        std::ostringstream report;
        std::string reason;
        EXPECT_EQ(createTexture(c.path.c_str(), report, &reason), 0U);
        EXPECT_EQ(report.str(), "");
        EXPECT_EQ(reason, expectedReason);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Names come in sequence when none are deleted: one taken by
        // createTexture would leave a gap here.
        GLuint after = 0;
        glGenTextures(1, &after);
        EXPECT_EQ(after, before + 1);
        EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), 0);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_REPLACE);
        std::remove(c.path.c_str());
    }
}

}  // namespace
