#include "MouseInput.h"

#include <algorithm>
#include <cmath>

#include "GlutHeaders.h"

namespace {

// The same turn, kept below 360 degrees either way: a float that grew without
// bound would soon have no room left for one pixel's degree (past 2^24).
float withinOneTurn(float degrees) {
    return std::fmod(degrees, 360.0f);
}

}  // namespace

void pressMouseButton(DragState& drag, int button, int state, int x, int y) {
    drag.lastMouseX = static_cast<float>(x);
    drag.lastMouseY = static_cast<float>(y);
    // Any other state (or button) only moves the stored pointer.
    if (state != GLUT_DOWN && state != GLUT_UP) {
        return;
    }
    const bool down = state == GLUT_DOWN;
    if (button == GLUT_LEFT_BUTTON) {
        drag.leftButtonHeld = down;
    } else if (button == GLUT_RIGHT_BUTTON) {
        drag.rightButtonHeld = down;
    }
}

bool dragMouse(DragState& drag, int x, int y) {
    bool changed = false;
    const float fy = static_cast<float>(y);
    if (drag.leftButtonHeld) {
        const float fx = static_cast<float>(x);
        const float dx = (fx - drag.lastMouseX) / drag.pixelDensity;
        drag.lastMouseX = fx;
        const float dy = (fy - drag.lastMouseY) / drag.pixelDensity;
        drag.lastMouseY = fy;
        drag.orbitAngleY = withinOneTurn(drag.orbitAngleY + dx * kDegreesPerPixel);
        drag.orbitAngleX = withinOneTurn(drag.orbitAngleX + dy * kDegreesPerPixel);
        // A report at the pointer's last position turns nothing.
        changed = dx != 0.0f || dy != 0.0f;
    }
    if (drag.rightButtonHeld) {
        // After a left-button step lastMouseY is already fy, so both buttons only turn.
        const float d = (fy - drag.lastMouseY) / drag.pixelDensity;
        drag.lastMouseY = fy;
        // Moving only sideways with the right button changes nothing.
        changed = zoomByDrag(drag, d) || changed;
    }
    return changed;
}

bool zoomByDrag(DragState& drag, float pixelsDown) {
    const float before = drag.viewDistance;
    drag.viewDistance = drag.viewDistance - pixelsDown * kDistancePerPixel;
    return drag.viewDistance != before;
}

bool zoomWithinRange(DragState& drag, float pixelsDown) {
    const float before = drag.viewDistance;
    const float wanted = before - pixelsDown * kDistancePerPixel;
    if (std::isnan(wanted)) {
        return false;
    }
    // A bound that the distance is already past is where it stands.
    const float nearest = std::min(kNearestZoomDistance, before);
    const float farthest = std::max(kFarthestZoomDistance, before);
    drag.viewDistance = std::clamp(wanted, nearest, farthest);
    return drag.viewDistance != before;
}

int wheelNotches(int button, int state) {
    constexpr int kWheelUpButton = 3;
    constexpr int kWheelDownButton = 4;
    if (state != GLUT_DOWN) {
        return 0;
    }
    if (button == kWheelUpButton) {
        return 1;
    }
    return button == kWheelDownButton ? -1 : 0;
}

bool turnWheel(DragState& drag, float notches) {
    return zoomWithinRange(drag, notches * kWheelNotchPixels);
}

bool pinch(DragState& drag, float spreadPixels) {
    return zoomWithinRange(drag, spreadPixels / drag.pixelDensity);
}
