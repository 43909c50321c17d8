#pragma once

#include "SceneConstants.h"

// The mouse controls of both viewers: dragging with the left button turns
// every sphere, dragging up or down with the right button moves the row away
// or nearer. spheremodern also zooms with the wheel and, in the browser, with
// a pinch: both move the row as a right-button drag of some pixels does, so
// that every way of zooming has one scale, but only within a range that
// keeps the row in sight (the drag has no limit). Does: the arithmetic of
// each event on a DragState. Does not: hold the state (each viewer keeps its
// own), draw, or request a redraw.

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

// Moves the row as a vertical right-button drag of `pixelsDown` pixels does:
// down (positive) brings it nearer, up moves it away, 0.2 units a pixel, with
// no limit either way (past 0 the row lies behind the eye, and the other way
// brings it back). True when the distance changed.
bool zoomByDrag(DragState& drag, float pixelsDown);

// The range of the wheel's and the pinch's zoom. Nearest: the near plane (at
// 1) touches the front of the spheres (radius 1), so that nothing is cut
// off. Farthest: each sphere is still about 14 pixels across in the
// 500-pixel-high start window (40 degrees of view), the row still three
// spheres, and far inside the far plane (at 1000).
inline constexpr float kNearestZoomDistance = 2.0f;
inline constexpr float kFarthestZoomDistance = 100.0f;

// Moves the row as zoomByDrag does, but a step that would take the distance
// outside the range stops at its bound. A distance that a right-button drag
// took outside moves only back toward the range: a step away from it changes
// nothing, and a step toward it goes as far as it goes, up to the far side's
// bound. A step that is not a number changes nothing. True when the distance
// changed.
bool zoomWithinRange(DragState& drag, float pixelsDown);

// One notch of the wheel moves the row as far as this many pixels of drag.
inline constexpr float kWheelNotchPixels = 2.0f;

// freeglut reports each notch of the wheel as a press (and, on X, a release)
// of button 3 (wheel up, turned away from the user) or 4 (down). The notches
// of one such event: +1 for a press of button 3, -1 for one of button 4, 0
// for anything else, releases included.
int wheelNotches(int button, int state);

// Wheel up brings the row nearer, as a drag down does; each notch is
// kWheelNotchPixels of drag, within the zoom's range (zoomWithinRange). A
// browser's wheel may turn by part of a notch. True when the distance
// changed.
bool turnWheel(DragState& drag, float notches);

// Two fingers on a touch screen: their distance grew by `spreadPixels`
// window pixels (negative: they closed in). Spreading brings the row nearer,
// as a drag down of as many pixels does, counted at the drag's pixelDensity,
// within the zoom's range (zoomWithinRange).
// True when the distance changed.
bool pinch(DragState& drag, float spreadPixels);
