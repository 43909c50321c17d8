#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "MeshControls.h"
#include "MeshDiagram.h"
#include "Sphere.h"
#include "WebPage.h"

namespace {

// The overlay lines that the web page shows beside its canvas, in the
// viewer's words: three decimals for the radius, the middle mesh's counts.
TEST(WebPageTest, OverlayLinesAreTheViewersFive) {
    const struct {
        float radius;
        MeshSettings settings;
        const char* lines;
    } cases[] = {
        {1.0f,
         {36, 18, true, 2},
         "Sphere Radius: 1.000\nSector Count: 36\nStack Count: 18\nVertex Count: 703\n"
         "Index Count: 3672\n"},
        {0.5f,
         {3, 2, true, 3},
         "Sphere Radius: 0.500\nSector Count: 3\nStack Count: 2\nVertex Count: 12\n"
         "Index Count: 18\n"},
        {1.0f,
         {4, 2, false, 1},
         "Sphere Radius: 1.000\nSector Count: 4\nStack Count: 2\nVertex Count: 24\n"
         "Index Count: 24\n"},
    };
    for (const auto& c : cases) {
        const Sphere sphere(c.radius, c.settings.sectorCount, c.settings.stackCount,
                            c.settings.smoothShading, c.settings.upAxis);
        MeshFigures figures;
        figures.vertexCount = sphere.getVertexCount();
        figures.indexCount = sphere.getIndexCount();
        EXPECT_EQ(overlayLines(c.radius, c.settings, figures), c.lines);
    }
}

// The page's pointer on a canvas of 1500 x 500 pixels shown at half size
// (750 x 250 CSS pixels): each CSS pixel covers two window pixels a side.
TEST(WebPageTest, APointerInCssPixelsIsPickedAtTheCentreOfTheWindowPixelUnderIt) {
    const struct {
        const char* what;
        double cssX, cssY;
        double x, y;
    } cases[] = {
        {"the top-left corner", 0, 0, 0.5, 0.5},
        {"the middle", 375, 125, 750.5, 250.5},
        {"a quarter of a CSS pixel on: the same window pixel", 375.25, 125.25, 750.5, 250.5},
        {"three quarters on: the next", 375.75, 125.75, 751.5, 251.5},
        {"the last pixel", 749.9, 249.9, 1499.5, 499.5},
        {"past the right edge: outside the window", 750, 100, 1500.5, 200.5},
        {"left of it", -0.25, 100, -0.5, 200.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPosition at = windowPositionOfCss(c.cssX, c.cssY, 750, 250, 1500, 500);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
    // A canvas that the page does not show has no pixel under the pointer.
    for (const double size : {0.0, -750.0, std::nan("")}) {
        EXPECT_TRUE(std::isnan(windowPositionOfCss(10, 10, size, 250, 1500, 500).x)) << size;
        EXPECT_TRUE(std::isnan(windowPositionOfCss(10, 10, 750, size, 1500, 500).y)) << size;
    }
}

// The drags' whole pixels on the same half-size canvas; nothing for a canvas
// not shown or a position too far off to count in the drags' floats.
TEST(WebPageTest, APointerInCssPixelsDragsFromTheWindowPixelUnderIt) {
    const struct {
        const char* what;
        double cssX, cssY;
        bool known;
        int x, y;
    } cases[] = {
        {"the top-left corner", 0, 0, true, 0, 0},
        {"three quarters on: the next pixel", 375.75, 125.75, true, 751, 251},
        {"the last pixel", 749.9, 249.9, true, 1499, 499},
        {"off the canvas to the left and above (a captured drag)", -100.25, -3, true, -201, -6},
        {"far off to the right", 4000000, 10, true, 8000000, 20},
        {"past 2^24 window pixels", 8388608, 10, false, 0, 0},
        {"as far the other way", 10, -8388608.5, false, 0, 0},
        {"not a number", std::nan(""), 10, false, 0, 0},
        {"endless", std::numeric_limits<double>::infinity(), 10, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPixel at = windowPixelOfCss(c.cssX, c.cssY, 750, 250, 1500, 500);
        EXPECT_EQ(at.known, c.known);
        if (c.known) {
            EXPECT_EQ(at.x, c.x);
            EXPECT_EQ(at.y, c.y);
        }
    }
    EXPECT_FALSE(windowPixelOfCss(10, 10, 0, 250, 1500, 500).known) << "a canvas not shown";
}

// What the page hands over as a double reaches the zoom as a float.
TEST(WebPageTest, APageNumberPastTheFloatsRangeIsItsLargest) {
    const double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(floatOfPageNumber(2.5), 2.5f);
    EXPECT_EQ(floatOfPageNumber(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(floatOfPageNumber(1e39), std::numeric_limits<float>::max());
    EXPECT_EQ(floatOfPageNumber(largest), std::numeric_limits<float>::max());
    EXPECT_EQ(floatOfPageNumber(std::numeric_limits<double>::infinity()),
              std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isnan(floatOfPageNumber(std::nan(""))));
}

TEST(WebPageTest, APinchSpreadInCssPixelsIsAsManyWindowPixelsOfDrag) {
    EXPECT_EQ(windowPixelsOfCss(10, 250, 500), 20.0) << "half size";
    EXPECT_EQ(windowPixelsOfCss(-30, 500, 500), -30.0) << "full size, fingers closing";
    EXPECT_EQ(windowPixelsOfCss(10, 1000, 500), 5.0) << "twice the size";
    EXPECT_EQ(windowPixelsOfCss(10, 0, 500), 0.0) << "a canvas not shown";
}

// The page unrolls the middle mesh up to 64 x 32, at the counts the
// controls would hold; past that it gets the line that says why.
TEST(WebPageTest, UnrolledMeshIsTheMiddleMeshsPictureUpTo64By32) {
    const struct {
        MeshSettings wanted;
        bool insideOut;
        const char* line;  // nullptr: the picture
    } cases[] = {
        {{8, 4, true, 2}, false, nullptr},
        {{8, 4, false, 1}, true, nullptr},
        {{64, 32, false, 3}, false, nullptr},
        {{1, 1, true, 2}, false, nullptr},  // held at 3 x 2
        {{65, 32, true, 2},
         false,
         "The unrolled mesh is drawn for up to 64 sectors and 32 stacks: at 65 \u00d7 32 its "
         "triangles would be too small to tell apart."},
        {{64, 33, true, 2},
         false,
         "The unrolled mesh is drawn for up to 64 sectors and 32 stacks: at 64 \u00d7 33 its "
         "triangles would be too small to tell apart."},
        {{5000, 18, true, 2},
         false,
         "The unrolled mesh is drawn for up to 64 sectors and 32 stacks: at 2048 \u00d7 18 its "
         "triangles would be too small to tell apart."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.sectorCount) + " x " +
                     std::to_string(c.wanted.stackCount));
        DiagramOptions options;
        options.marked = MarkedVertex{4, 0};
        const std::string text = unrolledMesh(c.wanted, c.insideOut, options);
        if (c.line != nullptr) {
            EXPECT_EQ(text, c.line);
            continue;
        }
        const MeshSettings held{std::max(c.wanted.sectorCount, kFewestSectors),
                                std::max(c.wanted.stackCount, kFewestStacks),
                                c.wanted.smoothShading, c.wanted.upAxis};
        Sphere sphere(1.0f, held.sectorCount, held.stackCount, held.smoothShading, held.upAxis);
        if (c.insideOut) {
            sphere.reverseNormals();
        }
        EXPECT_EQ(text, meshSvg(sphere, options));
    }
}

// The file the page saves: the middle mesh as drawn, its counts held in
// range, its header saying which way the normals point.
TEST(WebPageTest, ObjFileIsTheMiddleMeshAsDrawn) {
    const struct {
        MeshSettings wanted;
        bool insideOut;
        const char* header;
        const char* counts;
        std::size_t triangles;
    } cases[] = {
        {{7, 3, false, 3},
         true,
         "# UV sphere: radius 1, 7 sectors, 3 stacks, faceted shading, up axis Z\n",
         "# 70 vertices, 28 triangles clockwise seen from outside, normals inward (turned inside "
         "out)\n",
         28},
        {{1, 5000, true, 9},
         false,
         "# UV sphere: radius 1, 3 sectors, 1024 stacks, smooth shading, up axis Y\n",
         "# 4100 vertices, 6138 triangles counter-clockwise seen from outside, normals outward\n",
         6138},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        writeMiddleSphereObj(c.wanted, c.insideOut, out);
        const std::string text = out.str();
        EXPECT_EQ(text.rfind(std::string(c.header) + c.counts, 0), 0u) << text.substr(0, 200);
        // Written whole: one face line per triangle, the last one ending the file.
        std::istringstream lines(text);
        std::string line;
        std::string last;
        std::size_t faces = 0;
        while (std::getline(lines, line)) {
            faces += line.rfind("f ", 0) == 0 ? 1 : 0;
            last = line;
        }
        EXPECT_EQ(faces, c.triangles);
        EXPECT_EQ(last.rfind("f ", 0), 0u);
    }
}

}  // namespace
