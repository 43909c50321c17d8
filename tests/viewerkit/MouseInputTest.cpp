// The zoom of the wheel and the pinch: the same distance as a right-button
// drag of as many pixels, but within a range, where the drag has no limit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// The range that the wheel and the pinch keep to, from 2 (the near plane on
// the spheres' front) to 100, in pixels of right-button drag (0.2 units each,
// down: nearer); from a distance that a drag took outside the range, a step
// only goes back toward it.
TEST(ZoomRange, AStepStopsAtTheBoundAndFromOutsideOnlyComesBack) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float from;
        float pixelsDown;
        float to;
    } cases[] = {
        {"nearer, within the range", 4.0f, 5.0f, 3.0f},
        {"away, within it", 4.0f, -10.0f, 6.0f},
        {"to the near bound exactly", 4.0f, 10.0f, 2.0f},
        {"past it: stops there", 4.0f, 15.0f, 2.0f},
        {"at the near bound, nearer still: nothing", 2.0f, 1.0f, 2.0f},
        {"at the near bound, away", 2.0f, -5.0f, 3.0f},
        {"past the far bound: stops there", 99.0f, -20.0f, 100.0f},
        {"at the far bound, farther still: nothing", 100.0f, -1.0f, 100.0f},
        {"dragged to 0.5, nearer: nothing", 0.5f, 5.0f, 0.5f},
        {"dragged to 0.5, away: back toward the range", 0.5f, -5.0f, 1.5f},
        {"dragged to 0.5, away into the range", 0.5f, -10.0f, 2.5f},
        {"dragged to 0.5, away past all of it: the far bound", 0.5f, -1e6f, 100.0f},
        {"dragged behind the eye, farther behind: nothing", -3.0f, 5.0f, -3.0f},
        {"dragged behind the eye, back toward the front", -3.0f, -5.0f, -2.0f},
        {"dragged to 150, farther: nothing", 150.0f, -5.0f, 150.0f},
        {"dragged to 150, nearer", 150.0f, 50.0f, 140.0f},
        {"dragged to 150, nearer past all of it: the near bound", 150.0f, 1000.0f, 2.0f},
        {"an endless spread: the near bound", 4.0f, inf, 2.0f},
        {"an endless close: the far bound", 4.0f, -inf, 100.0f},
        {"no step", 4.0f, 0.0f, 4.0f},
        {"a step that is not a number: nothing", 4.0f, std::nanf(""), 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragState drag;
        drag.viewDistance = c.from;
        EXPECT_EQ(zoomWithinRange(drag, c.pixelsDown), c.to != c.from);
        EXPECT_NEAR(drag.viewDistance, c.to, 1e-4f);
    }
}

// The right-button drag has no limit either way.
TEST(ZoomRange, TheRightButtonDragKeepsNone) {
    const struct {
        const char* what;
        int pixelsDown;
        float to;
    } cases[] = {
        {"30 down: behind the eye", 30, -2.0f},
        {"1000 up: far past 100", -1000, 204.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragState drag;
        pressMouseButton(drag, GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 1100);
        EXPECT_TRUE(dragMouse(drag, 40, 1100 + c.pixelsDown));
        EXPECT_NEAR(drag.viewDistance, c.to, 1e-3f);
    }
}

// Two pixels of drag a notch, 0.2 units a pixel: 0.4 units a notch, from the
// start distance of 4, within the range.
TEST(Wheel, NotchesMoveTheRowAsTwoPixelsOfDragEachWithinTheRange) {
    const struct {
        const char* what;
        float from;
        float notches;
        float to;
        bool asTheDrag;  // whole notches within the range: where the drag ends too
    } cases[] = {
        {"one up: nearer", 4.0f, 1.0f, 3.6f, true},
        {"one down: away", 4.0f, -1.0f, 4.4f, true},
        {"half a notch (a browser's wheel)", 4.0f, 0.5f, 3.8f, false},
        {"five up: the near plane reaches the spheres' front", 4.0f, 5.0f, 2.0f, true},
        {"ten up: it stays there", 4.0f, 10.0f, 2.0f, false},
        {"far away, to the far bound", 95.0f, -20.0f, 100.0f, false},
        {"no notch", 4.0f, 0.0f, 4.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragState drag;
        drag.viewDistance = c.from;
        EXPECT_EQ(turnWheel(drag, c.notches), c.notches != 0.0f);
        EXPECT_NEAR(drag.viewDistance, c.to, 1e-4f);
        if (c.asTheDrag) {
            // The same as a right-button drag down by two pixels a notch.
            DragState dragged;
            dragged.viewDistance = c.from;
            pressMouseButton(dragged, GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 100);
            dragMouse(dragged, 40, 100 + static_cast<int>(2.0f * c.notches));
            EXPECT_EQ(dragged.viewDistance, drag.viewDistance);
        }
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

TEST(Pinch, SpreadingBringsTheRowNearerAsADragDownOfAsManyPixelsWithinTheRange) {
    const struct {
        const char* what;
        float spreadPixels;
        float to;
    } cases[] = {
        {"fingers apart by 10 pixels: the near bound", 10.0f, 2.0f},
        {"together by 10", -10.0f, 6.0f},
        {"half a pixel", 0.5f, 3.9f},
        {"apart by 30: still at the near bound, not behind the eye", 30.0f, 2.0f},
        {"together by 1000: the far bound", -1000.0f, 100.0f},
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
