#include "MouseInput.h"

#include <cmath>

#include "GlutHeaders.h"
#include "SceneConstants.h"

bool leftButtonHeld = false;
bool rightButtonHeld = false;
float lastMouseX = 0.0f;
float lastMouseY = 0.0f;
float orbitAngleX = 0.0f;
float orbitAngleY = 0.0f;
float viewDistance = kStartViewDistance;
// Nothing is on screen yet, so the first frame is due.
bool sceneChanged = true;

namespace {

// The same turn, kept below 360 degrees either way: a float that grew without
// bound would soon have no room left for one pixel's degree (past 2^24).
float withinOneTurn(float degrees) {
    return std::fmod(degrees, 360.0f);
}

}  // namespace

void onMouseButton(int button, int state, int x, int y) {
    lastMouseX = static_cast<float>(x);
    lastMouseY = static_cast<float>(y);
    // Any other state (or button) only moves the stored pointer.
    if (state != GLUT_DOWN && state != GLUT_UP) {
        return;
    }
    const bool down = state == GLUT_DOWN;
    if (button == GLUT_LEFT_BUTTON) {
        leftButtonHeld = down;
    } else if (button == GLUT_RIGHT_BUTTON) {
        rightButtonHeld = down;
    }
}

void onMouseMotion(int x, int y) {
    const float fy = static_cast<float>(y);
    if (leftButtonHeld) {
        const float fx = static_cast<float>(x);
        const float dx = fx - lastMouseX;
        lastMouseX = fx;
        const float dy = fy - lastMouseY;
        lastMouseY = fy;
        orbitAngleY = withinOneTurn(orbitAngleY + dx * kDegreesPerPixel);
        orbitAngleX = withinOneTurn(orbitAngleX + dy * kDegreesPerPixel);
        // A report at the pointer's last position turns nothing.
        if (dx != 0.0f || dy != 0.0f) {
            sceneChanged = true;
        }
    }
    if (rightButtonHeld) {
        // After a left-button step lastMouseY is already fy, so both buttons only turn.
        const float d = fy - lastMouseY;
        lastMouseY = fy;
        viewDistance = viewDistance - d * kDistancePerPixel;
        // Moving only sideways with the right button changes nothing.
        if (d != 0.0f) {
            sceneChanged = true;
        }
    }
}
