// The buffers and the texture of spheremodern, made in a real 3.3 core-profile
// context and read back from GL.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Bmp.h"
#include "BmpBytes.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "CoreTexture.h"
#include "GlContext.h"
#include "ScratchFile.h"
#include "Shaders.h"
#include "Sphere.h"
#include "SphereBuffers.h"
#include "TextureReadback.h"

namespace {

// Runs the program's upload code and compares what GL then stores with the data it came from. A
// fixture makes sure a context is current and resets the bindings and unpack alignment that the
// tests depend on, because GL state outlives a single test; its tear-down fails a test that left a
// GL error. The buffer test takes its expected lists from the sphere itself. The texture tests
// write small BMP files, pass their paths to createCoreTexture, and check either the texture it
// leaves bound or the 0 and the reason it gives instead.
template <typename Element>
std::vector<Element> bufferContents(GLenum target, GLuint buffer) {
    // Index buffers are read through GL_ARRAY_BUFFER too: unlike the element array binding, it is
    // not part of a vertex array's state, so reading disturbs no vertex array. The buffer stays
    // bound afterwards.
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    // The size comes in bytes: 12 bytes of 32-bit indices make 3 elements, and an empty buffer
    // makes an empty vector. The size must be a multiple of the element's, as the read below
    // writes all of the bytes.
    std::vector<Element> contents(static_cast<std::size_t>(bytes) / sizeof(Element));
    glGetBufferSubData(target, 0, bytes, contents.data());
    return contents;
}

class CoreGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own way to its context, which ends the test process
        // with its message if the driver has no 3.3 core profile.
        if (!ensureGlContext(createCoreProfileWindow)) {
            // Skipping returns from here and the test body does not run, but TearDown still does.
            GTEST_SKIP() << "no private X server for a GL context";
        }
        // The tests rely on these values: some expect texture binding 0 after a refusal, and the
        // row-length test expects alignment 4, while the depth test leaves a texture bound and the
        // alignment at 8.
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }

    void TearDown() override {
        // A skipped test may have no context, and glGetError needs one.
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
};

TEST_F(CoreGlTest, BuffersHoldTheListsAndTheArrayReadsThePackedLayout) {
    // The last has more triangles than one slice of outlines.
    const Sphere spheres[] = {Sphere(1.0f, 8, 4, true, 2), Sphere(0.5f, 5, 3, false, 1),
                              Sphere(2.0f, 36, 18, true, 3), Sphere(1.0f, 256, 200, true, 2)};
    SphereBuffers buffers = createSphereBuffers();
    // The same buffers take every sphere in turn, as a rebuild reuses them.
    for (const Sphere& sphere : spheres) {
        SCOPED_TRACE(std::to_string(sphere.getSectorCount()) + " x " +
                     std::to_string(sphere.getStackCount()));
        // An upload alone leaves the outlines empty; they exist only between makeOutlines and
        // dropOutlines. The checks run in every round, so a larger or smaller sphere must replace
        // the lists of the one before completely.
        uploadSphere(sphere, buffers);
        EXPECT_TRUE(
            bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, buffers.outlineIndexBuffer).empty());
        EXPECT_EQ(buffers.outlineIndexCount, 0);
        makeOutlines(buffers);
        EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, buffers.packedVertexBuffer),
                  sphere.getPackedVertices());
        EXPECT_EQ(bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, buffers.triangleIndexBuffer),
                  sphere.getTriangleIndices());
        EXPECT_EQ(bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, buffers.edgeIndexBuffer),
                  sphere.getEdgeIndices());
        EXPECT_EQ(buffers.triangleIndexCount,
                  static_cast<GLsizei>(sphere.getTriangleIndices().size()));
        EXPECT_EQ(buffers.edgeIndexCount, static_cast<GLsizei>(sphere.getEdgeIndices().size()));
        // Each triangle a, b, c outlined as a-b, b-c, c-a, in the triangles' order.
        const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
        std::vector<std::uint32_t> outlines;
        // Writing the bound as t + 2 avoids subtracting from an unsigned size, which would wrap on
        // an empty list. A triangle 0, 1, 2 gives 0, 1, 1, 2, 2, 0: six indices for three.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            outlines.insert(outlines.end(), {triangles[t], triangles[t + 1], triangles[t + 1],
                                             triangles[t + 2], triangles[t + 2], triangles[t]});
        }
        EXPECT_EQ(bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, buffers.outlineIndexBuffer),
                  outlines);
        EXPECT_EQ(buffers.outlineIndexCount, static_cast<GLsizei>(outlines.size()));
        dropOutlines(buffers);
        EXPECT_TRUE(
            bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, buffers.outlineIndexBuffer).empty());
        EXPECT_EQ(buffers.outlineIndexCount, 0);
    }

    // The attribute queries below read the bound vertex array. It is checked after all the
    // uploads, so the layout must have survived the reuse of the buffers.
    glBindVertexArray(buffers.vertexArray);
    // Offsets are in bytes within one interleaved vertex of 4-byte floats: the position fills 0 to
    // 11, the normal 12 to 23 and the texture coordinates 24 to 31.
    const struct {
        GLuint location;
        GLint size;
        std::uintptr_t offset;
    } attributes[] = {
        {kPositionAttribute, 3, 0}, {kNormalAttribute, 3, 12}, {kTexCoordAttribute, 2, 24}};
    for (const auto& attribute : attributes) {
        SCOPED_TRACE("attribute " + std::to_string(attribute.location));
        GLint value = -1;
        glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, GL_TRUE);
        glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
        EXPECT_EQ(value, attribute.size);
        glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
        EXPECT_EQ(value, GL_FLOAT);
        glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
        EXPECT_EQ(value, spheres[0].getPackedStride());
        // This is the buffer recorded when the attribute was set up, not the current
        // GL_ARRAY_BUFFER binding, which the readbacks above have changed.
        glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        EXPECT_EQ(value, static_cast<GLint>(buffers.packedVertexBuffer));
        void* pointer = nullptr;
        // With a buffer behind the attribute, GL's "pointer" is a byte offset into it, hence the
        // comparison as an integer.
        glGetVertexAttribPointerv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), attribute.offset);
    }
    // Starts as neither GL_TRUE nor GL_FALSE, so a query that wrote nothing cannot pass.
    GLint enabled = -1;
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    glBindVertexArray(0);
}

// The caller removes the file. A name can be used again once its file is gone, as the loops below
// do.
std::string scratchFile(const std::string& name, const ByteList& bytes) {
    std::string path = scratchFilePath("core_texture_test_", name);
    writeFile(path, bytes);
    return path;
}

TEST_F(CoreGlTest, EachDepthBecomesItsFormatWithPackedRowsAndMipmaps) {
    struct Case {
        const char* name;
        ByteList file;
        // The format level 0 is read back in, with as many channels as the file has bytes per
        // pixel, so the bytes can be compared directly with the loaded image.
        GLenum format;
        GLint internalFormat;
        bool grey;
    };
    // Rows of 1, 3 and 6 bytes would be misread with an unpack alignment of 4;
    // 3 x 2 is no power of two, which the core profile takes as it is.
    const Case cases[] = {
        {"8-bit 1 x 4", makeBmp(imageHeader(1, 4, 8), paddedRows({{9}, {8}, {7}, {6}})), GL_RED,
         GL_R8, true},
        {"24-bit 2 x 2",
         makeBmp(imageHeader(2, 2, 24), paddedRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})),
         GL_RGB, GL_RGB8, false},
        {"24-bit 3 x 2 top-down",
         makeBmp(imageHeader(3, -2, 24),
                 paddedRows({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}})),
         GL_RGB, GL_RGB8, false},
        {"32-bit 2 x 2",
         makeBmp(imageHeader(2, 2, 32), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         GL_RGBA, GL_RGBA8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchFile("depth", c.file);
        // Loaded separately from createCoreTexture, which reads the file itself, to supply the
        // expected size, pixels and report.
        Bmp image;
        ASSERT_TRUE(image.load(path.c_str())) << image.lastError;

        std::ostringstream report;
        std::string reason;
        // An alignment of 8 is neither GL's default of 4 nor the 1 that packed rows need, so the
        // check below shows that the caller's value is put back. Left in force during the upload,
        // it would fetch the four one-byte rows of the first case from offsets 0, 8, 16 and 24.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        const unsigned int name = createCoreTexture(path.c_str(), report, &reason);
        // Removed before the assertion, which leaves the test when it fails.
        std::remove(path.c_str());
        ASSERT_NE(name, 0U) << reason;
        // The new texture must stay bound: the level and parameter queries below take no name.
        EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        EXPECT_EQ(stateInteger(GL_UNPACK_ALIGNMENT), 8);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), image.width);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_HEIGHT), image.height);
        EXPECT_EQ(levelZero(c.format, image.pixelsRgb.size()),
                  ByteList(image.pixelsRgb.begin(), image.pixelsRgb.end()));
        // Height is used because no case has a height of 1. The 1 x 4 image's width would halve to
        // 0 in integers, while GL keeps level 1 at least one texel wide.
        EXPECT_EQ(levelInteger(1, GL_TEXTURE_HEIGHT), image.height / 2);  // mipmaps were made
        // A one-channel image reads as grey, opaque, as GL_LUMINANCE did.
        const GLint swizzle[] = {
            textureInteger(GL_TEXTURE_SWIZZLE_R), textureInteger(GL_TEXTURE_SWIZZLE_G),
            textureInteger(GL_TEXTURE_SWIZZLE_B), textureInteger(GL_TEXTURE_SWIZZLE_A)};
        // A GL_R8 texel reads as (v, 0, 0, 1), which would look red; the swizzle makes it (v, v,
        // v, 1). Colour images must not have it, so the comparison works both ways.
        const bool greySwizzle = swizzle[0] == GL_RED && swizzle[1] == GL_RED &&
                                 swizzle[2] == GL_RED && swizzle[3] == GL_ONE;
        EXPECT_EQ(greySwizzle, c.grey);
        // This filter reads the mipmaps; without a full chain the texture would be incomplete and
        // could not be sampled properly.
        EXPECT_EQ(textureInteger(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(textureInteger(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureInteger(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureInteger(GL_TEXTURE_WRAP_T), GL_REPEAT);
        const std::string expectedReport =
            "===== Bmp =====\nWidth: " + std::to_string(image.width) +
            " pixels\nHeight: " + std::to_string(image.height) +
            " pixels\nBit Count: " + std::to_string(image.bitCount) +
            " bits\nData Size: " + std::to_string(image.dataSize) + " bytes\n\n";
        EXPECT_EQ(report.str(), expectedReport);
    }
}

// The shapes whose rows are no multiple of 4 bytes, or that GLU would stretch
// while reading past their end, uploaded as they are: run under valgrind
// (modern.texture_reads_only_its_pixels), this catches any read of GL's past
// the pixels, whatever unpack alignment the caller left.
TEST_F(CoreGlTest, ImagesOfEveryRowLengthReadOnlyTheirPixels) {
    const struct {
        const char* name;
        int width;
        int height;
        std::int16_t bitCount;
        GLenum format;
        std::size_t components;
    } cases[] = {
        {"16 x 3 at 8 bits", 16, 3, 8, GL_RED, 1},
        {"16 x 3 at 24 bits", 16, 3, 24, GL_RGB, 3},
        {"16 x 3 at 32 bits", 16, 3, 32, GL_RGBA, 4},
        {"5 x 3 at 24 bits", 5, 3, 24, GL_RGB, 3},
        {"2048 x 1000 at 24 bits", 2048, 1000, 24, GL_RGB, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Packed length, without the file's padding: 5 pixels at 24 bits make 15 bytes, stored in
        // the BMP as 16. Uploaded with alignment 4, three such rows would be read up to byte 47 of
        // 45.
        const std::size_t rowBytes = static_cast<std::size_t>(c.width) * c.components;
        const std::string path = scratchFile(
            "rows", makeBmp(imageHeader(c.width, -c.height, c.bitCount),
                            paddedRows(steppedRows(rowBytes, static_cast<std::size_t>(c.height)))));
        Bmp image;
        ASSERT_TRUE(image.load(path.c_str())) << image.lastError;
        const ByteList texels(image.pixelsRgb.begin(), image.pixelsRgb.end());
        // The pixels must hold no spare bytes, or a read past a row's end could stay inside the
        // allocation and go unnoticed.
        ASSERT_EQ(texels.size(), rowBytes * static_cast<std::size_t>(c.height));
        std::ostringstream report;
        std::string reason;
        const unsigned int name = createCoreTexture(path.c_str(), report, &reason);
        std::remove(path.c_str());
        ASSERT_NE(name, 0U) << reason;
        // The value from SetUp, which every round must leave in place.
        EXPECT_EQ(stateInteger(GL_UNPACK_ALIGNMENT), 4);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), c.width);
        EXPECT_EQ(levelInteger(0, GL_TEXTURE_HEIGHT), c.height);
        // Compared as a bool, so a mismatch prints the short message and not the bytes.
        EXPECT_TRUE(levelZero(c.format, texels.size()) == texels)
            << "level 0 differs from the image";
        // Deleting the bound texture also sets the binding back to 0 for the next round.
        glDeleteTextures(1, &name);
    }
}

TEST_F(CoreGlTest, WithoutACurrentContextItSaysSo) {
    // A valid 24-bit 2 x 2 image, a kind accepted above, so the missing context is the only ground
    // for refusal.
    const std::string path = scratchFile(
        "no_context", makeBmp(imageHeader(2, 2, 24), paddedRows({ByteList(6, 1), ByteList(6, 2)})));
    std::ostringstream report;
    std::string reason;
    // Starts at 1 so that the 0 checked below must come from the call.
    unsigned int name = 1;
    {
        // Lives only for this block: the context must be current again before the binding query
        // below and the error check in TearDown.
        const WithoutCurrentGlContext noContext;
        name = createCoreTexture(path.c_str(), report, &reason);
    }
    std::remove(path.c_str());
    EXPECT_EQ(name, 0U);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(reason, "There is no current GL context to make a texture in.");
    EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), 0);  // the context came back as it was
}

// An 8-bit strip of `width` x 1 pixels: a few kilobytes even at GL's largest side.
std::string stripFile(const std::string& name, std::int32_t width) {
    // BMP rows are stored in multiples of 4 bytes, so the width is rounded up: 5 becomes 8, 8
    // stays 8, and 16385 becomes 16388.
    const std::size_t storedWidth = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    return scratchFile(name, makeBmp(imageHeader(width, 1, 8), ByteList(storedWidth, 7)));
}

TEST_F(CoreGlTest, FilesItCannotUseGiveNoTextureAndTheViewersReason) {
    // The limit belongs to the driver, so the widths and the expected message are built from it at
    // run time.
    const std::int32_t largest = stateInteger(GL_MAX_TEXTURE_SIZE);
    // All the files are written while this table is built and exist together, so each needs its
    // own name. The missing one is never written.
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"missing file", scratchFilePath("core_texture_test_", "missing"),
         "Failed to open a BMP file to read."},
        {"refused file", scratchFile("refused", ByteList{'B', 'M', 0, 0}),
         "The file is too short for a BMP header."},
        {"16-bit image", scratchFile("sixteen", makeBmp(imageHeader(2, 2, 16), ByteList(8, 0x55))),
         "A texture needs an 8-, 24- or 32-bit image; this one has 16 bits per pixel."},
        {"0 x 5 image", scratchFile("no_columns", makeBmp(imageHeader(0, 5, 24), {})),
         "The image is 0 x 5 pixels; a texture needs at least one."},
        {"one pixel wider than GL takes", stripFile("wide", largest + 1),
         "The image is " + std::to_string(largest + 1) +
             " x 1 pixels; GL takes textures of at most " + std::to_string(largest) +
             " pixels a side."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLuint before = 0;
        // Generated but never bound, so the binding stays 0. Neither this name nor the one after
        // is deleted, as GL could hand out a freed name again.
        glGenTextures(1, &before);

        std::ostringstream report;
        std::string reason;
        EXPECT_EQ(createCoreTexture(c.path.c_str(), report, &reason), 0U);
        // For the missing file this simply fails, and the result is ignored.
        std::remove(c.path.c_str());
        EXPECT_EQ(report.str(), "");
        EXPECT_EQ(reason, c.reason);

        // Names come in sequence when none are deleted: one taken by the
        // refused upload would leave a gap here.
        GLuint after = 0;
        glGenTextures(1, &after);
        EXPECT_EQ(after, before + 1);
        // A refusal must leave the binding that SetUp made.
        EXPECT_EQ(stateInteger(GL_TEXTURE_BINDING_2D), 0);
    }

    // As wide as GL takes is still taken.
    const std::string widest = stripFile("widest", largest);
    std::ostringstream report;
    std::string reason;
    EXPECT_NE(createCoreTexture(widest.c_str(), report, &reason), 0U) << reason;
    std::remove(widest.c_str());
    // Read from the texture the call left bound: the strip must arrive at full width, not scaled
    // down.
    EXPECT_EQ(levelInteger(0, GL_TEXTURE_WIDTH), largest);
}

}  // namespace
