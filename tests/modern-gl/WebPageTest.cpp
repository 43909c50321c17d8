#include <gtest/gtest.h>

#include "MeshControls.h"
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

}  // namespace
