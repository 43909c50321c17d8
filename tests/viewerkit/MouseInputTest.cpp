// The zoom of the wheel and the pinch: the same distance as a right-button
// drag of as many pixels, and no limit, as the drag has none.

#include <gtest/gtest.h>

#include "GlutHeaders.h"
#include "MouseInput.h"

namespace {

TEST(Wheel, EachPressOfButtonThreeOrFourIsOneNotch) {
    const struct {
        int button;
        int state;
        int notches;
    } cases[] = {
        {3, GLUT_DOWN, 1},
        {4, GLUT_DOWN, -1},  // up, down
        {3, GLUT_UP, 0},
        {4, GLUT_UP, 0},  // X sends a release after each press
        {5, GLUT_DOWN, 0},
        {6, GLUT_DOWN, 0},  // a sideways wheel
        {GLUT_LEFT_BUTTON, GLUT_DOWN, 0},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, 0},
        {GLUT_MIDDLE_BUTTON, GLUT_DOWN, 0},
        {3, 7, 0},  // no state freeglut has
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wheelNotches(c.button, c.state), c.notches)
            << "button " << c.button << ", state " << c.state;
    }
}

// Two pixels of drag a notch, 0.2 units a pixel: 0.4 units a notch, from the
// start distance of 4, through the near plane (at 1) and behind the eye.
TEST(Wheel, NotchesMoveTheRowAsTwoPixelsOfDragEachWithoutALimit) {
    const struct {
        const char* what;
        float from;
        int notches;
        float to;
    } cases[] = {
        {"one up: nearer", 4.0f, 1, 3.6f},
        {"one down: away", 4.0f, -1, 4.4f},
        {"five up: the near plane reaches the spheres' front", 4.0f, 5, 2.0f},
        {"ten up: the row's centre on the eye", 4.0f, 10, 0.0f},
        {"past the eye, the row behind it", 0.0f, 3, -1.2f},
        {"and back", -1.2f, -3, 0.0f},
        {"far away, farther still", 995.0f, -20, 1003.0f},
        {"no notch", 4.0f, 0, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragState drag;
        drag.viewDistance = c.from;
        EXPECT_EQ(turnWheel(drag, c.notches), c.notches != 0);
        EXPECT_NEAR(drag.viewDistance, c.to, 1e-4f);

        // The same as a right-button drag down by two pixels a notch.
        DragState dragged;
        dragged.viewDistance = c.from;
        pressMouseButton(dragged, GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 100);
        dragMouse(dragged, 40, 100 + 2 * c.notches);
        EXPECT_EQ(dragged.viewDistance, drag.viewDistance);
    }
}

TEST(Wheel, TurnsNothingAndLeavesThePointerAndButtonsAsTheyWere) {
    DragState drag;
    pressMouseButton(drag, GLUT_LEFT_BUTTON, GLUT_DOWN, 12, 34);
    drag.orbitAngleX = 30.0f;
    drag.orbitAngleY = -45.0f;
    ASSERT_TRUE(turnWheel(drag, -2));
    EXPECT_EQ(drag.orbitAngleX, 30.0f);
    EXPECT_EQ(drag.orbitAngleY, -45.0f);
    EXPECT_TRUE(drag.leftButtonHeld);
    EXPECT_FALSE(drag.rightButtonHeld);
    EXPECT_EQ(drag.lastMouseX, 12.0f);
    EXPECT_EQ(drag.lastMouseY, 34.0f);
    // The left drag that goes on turns by the pointer's travel alone.
    dragMouse(drag, 22, 34);
    EXPECT_EQ(drag.orbitAngleY, -35.0f);
}

TEST(Pinch, SpreadingBringsTheRowNearerAsADragDownOfAsManyPixels) {
    const struct {
        const char* what;
        float spreadPixels;
        float to;
    } cases[] = {
        {"fingers apart by 10 pixels", 10.0f, 2.0f},
        {"together by 10", -10.0f, 6.0f},
        {"half a pixel", 0.5f, 3.9f},
        {"apart by 30: behind the eye", 30.0f, -2.0f},
        {"no change", 0.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragState drag;
        EXPECT_EQ(pinch(drag, c.spreadPixels), c.spreadPixels != 0.0f);
        EXPECT_NEAR(drag.viewDistance, c.to, 1e-5f);
        EXPECT_EQ(drag.lastMouseY, 0.0f) << "a pinch is no pointer";
    }
}

}  // namespace
