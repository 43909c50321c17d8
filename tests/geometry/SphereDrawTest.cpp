/*
 * Tests what Sphere's draw calls leave behind in the OpenGL state and what they put on the screen.
 * The fixture brings the context to a known state, and the state tests call its SetUp again before
 * each round because an earlier draw may have changed that state. The rendering test draws into a
 * small square of the back buffer, reads it back and counts pixels of pure colour. Without a GL
 * context the tests are skipped.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "GlContext.h"
#include "GlHeaders.h"
#include "Sphere.h"

namespace {

// Holds no data of its own: what the tests share is the state of the GL context, which outlives
// each test.
class SphereDraw : public testing::Test {
protected:
    void SetUp() override {
        if (!ensureGlContext()) {
            GTEST_SKIP() << "no X display for a GL context";
        }
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Zero differs from the 1 and 1 expected after drawFilledWithEdges, so a value left by an
        // earlier draw cannot pass for a fresh one.
        glPolygonOffset(0.0f, 0.0f);
        // glGetError can hold several flags and clears one per call, so it is called until none is
        // left. Otherwise an old error would be blamed on the next draw.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    static void enableAllArrays() {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    static void expectArraysDisabled() {
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
};

// What is switched on before the draw call, to show that the state afterwards does not depend on
// it.
struct EntryState {
    bool lighting;
    bool texturing;
    bool arrays;
};

TEST_F(SphereDraw, FilledWithEdgesLeavesTheDocumentedState) {
    const float lineColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Four of the eight combinations, chosen so that each flag is seen both on and off.
    const EntryState entries[] = {
        {false, false, false}, {false, false, true}, {true, true, false}, {true, false, true}};
    for (bool smooth : {true, false}) {
        const Sphere sphere(1.0f, 12, 6, smooth, 2);
        for (const EntryState& entry : entries) {
            SCOPED_TRACE(testing::Message()
                         << (smooth ? "smooth" : "faceted") << " lighting " << entry.lighting
                         << " texturing " << entry.texturing << " arrays " << entry.arrays);
            // The previous round left lighting and texturing on and the offset at 1, so the state
            // is reset before this entry is applied.
            SetUp();
            entry.lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
            entry.texturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
            if (entry.arrays) {
                enableAllArrays();
            }
            // Blue differs from lineColor, so the colour check below passes only if the draw call
            // sets the colour itself.
            glColor4f(0.0f, 0.0f, 1.0f, 1.0f);

            sphere.drawFilledWithEdges(lineColor);

            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            // Lighting and texturing must end up on even for entries that had them off: the call
            // sets them rather than restoring what it found.
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
            expectArraysDisabled();

            float color[4] = {};
            glGetFloatv(GL_CURRENT_COLOR, color);
            float diffuse[4] = {};
            // The line colour must reach the front diffuse material as well as the current colour.
            glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
            for (int c = 0; c < 4; ++c) {
                EXPECT_FLOAT_EQ(color[c], lineColor[c]) << "colour component " << c;
                EXPECT_FLOAT_EQ(diffuse[c], lineColor[c]) << "diffuse component " << c;
            }
            float offsetFactor = 0.0f;
            float offsetUnits = 0.0f;
            glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &offsetFactor);
            glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offsetUnits);
            // Only the enable flag of the polygon offset is turned off again; its factor and units
            // stay at 1.
            EXPECT_EQ(offsetFactor, 1.0f);
            EXPECT_EQ(offsetUnits, 1.0f);
        }
    }
}

TEST_F(SphereDraw, FilledTouchesOnlyTheClientArrays) {
    const Sphere sphere(1.0f, 12, 6, true, 2);
    for (bool arrays : {false, true}) {
        SCOPED_TRACE(arrays ? "arrays enabled before" : "arrays disabled before");
        SetUp();
        if (arrays) {
            enableAllArrays();
        }
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        sphere.drawFilled();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The arrays end up disabled even if the caller had enabled them, so a caller that needs
        // them must enable them again.
        expectArraysDisabled();
        // Lighting, texturing and colour stay the caller's.
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        float color[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_FLOAT_EQ(color[2], 0.3f);
    }
}

TEST_F(SphereDraw, EmptyMeshDrawsNothingAndLeavesTheSameState) {
    const float lineColor[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (bool smooth : {true, false}) {
        SetUp();
        // Zero sectors give a sphere with nothing to draw. Callers may rely on the state after the
        // call, so it must match that of a full mesh.
        const Sphere empty(1.0f, 0, 18, smooth, 2);
        empty.drawFilled();
        empty.drawFilledWithEdges(lineColor);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        expectArraysDisabled();
    }
}

// Renders into a square of the back buffer, unlit and untextured, and returns
// its RGB pixels.
constexpr int kSide = 32;

// A null lineColor selects drawFilled, any other drawFilledWithEdges. The caller must have
// lighting and texturing off, or the blue set here would not arrive unchanged in the pixels.
std::vector<unsigned char> renderSquare(const Sphere& sphere, const float* lineColor) {
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is 2.5 units wide, so one unit is 32 / 2.5 = 12.8 pixels and a unit sphere leaves a
    // black margin. The depth range of -2 to 2 keeps it from being clipped.
    glOrtho(-1.25, 1.25, -1.25, 1.25, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 0.0f, 1.0f);
    if (lineColor != nullptr) {
        sphere.drawFilledWithEdges(lineColor);
    } else {
        sphere.drawFilled();
    }
    glFinish();
    std::vector<unsigned char> pixels(std::size_t{3} * kSide * kSide);
    // Rows are packed without padding, so the buffer of 3 * 32 * 32 = 3072 bytes fits exactly, and
    // would still fit for a side whose rows are no multiple of 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct PixelTally {
    int blue = 0;
    int red = 0;
    int black = 0;
};

// Counts exact colours only, each comparison adding 0 or 1. A blended pixel falls in none of the
// three groups, so the counts need not add up to the whole square.
PixelTally tally(const std::vector<unsigned char>& pixels) {
    PixelTally t;
    for (std::size_t p = 0; p < pixels.size(); p += 3) {
        const int r = pixels[p], g = pixels[p + 1], b = pixels[p + 2];
        t.blue += (r == 0 && g == 0 && b == 255);
        t.red += (r == 255 && g == 0 && b == 0);
        t.black += (r == 0 && g == 0 && b == 0);
    }
    return t;
}

TEST_F(SphereDraw, RendersTheSurfaceAndItsEdges) {
    const Sphere sphere(1.0f, 8, 4, true, 2);

    const std::vector<unsigned char> filled = renderSquare(sphere, nullptr);
    const PixelTally surface = tally(filled);
    // The disc of radius 1 in a square of side 2.5 covers about half the square.
    EXPECT_GT(surface.blue, kSide * kSide / 3);
    EXPECT_GT(surface.black, 0);
    // Pixel (16, 16) starts at byte 3 * (16 * 32 + 16) = 1584, and its blue value is two bytes on.
    // Byte 2 is the blue of the first pixel, the lower left corner.
    const std::size_t centre = std::size_t{3} * (kSide / 2 * kSide + kSide / 2);
    EXPECT_EQ(filled[centre + 2], 255) << "the middle of the square is on the sphere";
    EXPECT_EQ(filled[2], 0) << "the corner is beside it";

    SetUp();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const PixelTally withEdges = tally(renderSquare(sphere, red));
    EXPECT_GT(withEdges.red, 0);
    EXPECT_GT(withEdges.blue, 0);
    // Edges are drawn over the surface and take pixels from it, so the blue count must drop
    // against the render without edges.
    EXPECT_LT(withEdges.blue, surface.blue);
}

}  // namespace
