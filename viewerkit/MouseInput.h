#pragma once

// The mouse controls, shared by the viewer and spheremodern: dragging with the
// left button turns every sphere, dragging up or down with the right button
// moves the row away or nearer. Does not: draw, or request a redraw. The state
// they change, touched only on the thread that runs the freeglut main loop:
extern bool leftButtonHeld;
extern bool rightButtonHeld;
extern float lastMouseX;    // pointer at the last button event or drag step
extern float lastMouseY;    // (window pixels, y growing downward)
extern float orbitAngleX;   // degrees every sphere is turned about X, within (-360, 360)
extern float orbitAngleY;   // degrees every sphere is turned about Y, within (-360, 360)
extern float viewDistance;  // how far the row stands in front of the eye

// Something visible changed since the last frame. onMouseMotion sets it when a
// drag step turned or moved the spheres; a viewer that draws only what changed
// sets it for its other changes too, and clears it when it draws.
extern bool sceneChanged;

// freeglut callbacks. Neither requests a redraw: the frame timer shows the change.
void onMouseButton(int button, int state, int x, int y);
void onMouseMotion(int x, int y);
