#include "MouseInput.h"

#include <gtest/gtest.h>

#include "GlutHeaders.h"

namespace {

// A drag counts pixels of its own unit: the window's on the desktop, CSS
// pixels in a web page whose drawing buffer has `pixelDensity` window pixels
// to each. 60 and 40 of them turn 60 degrees about Y and 40 about X; 10 down
// with the right button brings the row 2 units nearer, and a pinch whose
// fingers close in by 10 takes it 2 units away again.
TEST(DragDensityTest, DragsCountPixelsOfTheirOwnDensity) {
    const struct {
        float pixelDensity;
        int step;  // window pixels to one pixel of the drag
    } cases[] = {{1.0f, 1}, {2.0f, 2}, {3.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelDensity);
        DragState drag;
        drag.pixelDensity = c.pixelDensity;
        pressMouseButton(drag, GLUT_LEFT_BUTTON, GLUT_DOWN, 100 * c.step, 50 * c.step);
        EXPECT_TRUE(dragMouse(drag, 130 * c.step, 70 * c.step));
        EXPECT_TRUE(dragMouse(drag, 160 * c.step, 90 * c.step));
        EXPECT_FLOAT_EQ(drag.orbitAngleY, 60.0f);
        EXPECT_FLOAT_EQ(drag.orbitAngleX, 40.0f);
        pressMouseButton(drag, GLUT_LEFT_BUTTON, GLUT_UP, 160 * c.step, 90 * c.step);

        pressMouseButton(drag, GLUT_RIGHT_BUTTON, GLUT_DOWN, 160 * c.step, 90 * c.step);
        EXPECT_TRUE(dragMouse(drag, 160 * c.step, 100 * c.step));
        EXPECT_FLOAT_EQ(drag.viewDistance, kStartViewDistance - 2.0f);
        pressMouseButton(drag, GLUT_RIGHT_BUTTON, GLUT_UP, 160 * c.step, 100 * c.step);

        EXPECT_TRUE(pinch(drag, -10.0f * c.step));
        EXPECT_FLOAT_EQ(drag.viewDistance, kStartViewDistance);
    }
}

}  // namespace
