#pragma once

#include "SceneConstants.h"

// The mouse controls of both viewers: dragging with the left button turns
// every sphere, dragging up or down with the right button moves the row away
// or nearer. Does: the arithmetic of each event on a DragState. Does not:
// hold the state (each viewer keeps its own), draw, or request a redraw.

// What the drags change, with the viewers' start values.
struct DragState {
    bool leftButtonHeld = false;
    bool rightButtonHeld = false;
    float lastMouseX = 0.0f;   // pointer at the last button event or drag step
    float lastMouseY = 0.0f;   // (window pixels, y growing downward)
    float orbitAngleX = 0.0f;  // degrees every sphere is turned about X, within (-360, 360)
    float orbitAngleY = 0.0f;  // degrees every sphere is turned about Y, within (-360, 360)
    float viewDistance = kStartViewDistance;  // how far the row stands in front of the eye
    // Window pixels to one pixel of the drag's arithmetic: 1 on the desktop.
    // In a web page, the drawing buffer's pixels to a CSS pixel, so that a
    // drag turns one degree per CSS pixel on a screen of any density.
    float pixelDensity = 1.0f;
};

// A press or release (freeglut's button and state codes) at window pixel (x, y).
void pressMouseButton(DragState& drag, int button, int state, int x, int y);

// The pointer moved to (x, y) with a button held. True when the step turned
// or moved the spheres, so that the next frame must show it.
bool dragMouse(DragState& drag, int x, int y);
