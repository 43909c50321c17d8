#pragma once

#include <cstdint>

#include "Sphere.h"

// Viewer state, shared by the freeglut callbacks. One thread touches it: the
// one that runs the freeglut main loop.
extern int windowWidth;             // drawing-area width, pixels
extern int windowHeight;            // drawing-area height, pixels
extern bool leftButtonHeld;         // the left mouse button is down
extern bool rightButtonHeld;        // the right mouse button is down
extern float lastMouseX;            // pointer at the last button event or drag step
extern float lastMouseY;            // (window pixels, y growing downward)
extern float orbitAngleX;           // degrees every sphere is turned about X, within (-360, 360)
extern float orbitAngleY;           // degrees every sphere is turned about Y, within (-360, 360)
extern float viewDistance;          // how far the row stands in front of the eye
extern int renderMode;              // 0 filled, 1 lines, 2 points
extern std::uint32_t earthTexture;  // 0 while the right sphere has no texture

// Frame pacing. The timer draws a frame only when sceneChanged says that
// something visible changed since the last one.
extern bool sceneChanged;
extern std::uint64_t timerTicks;   // onTimer calls so far
extern std::uint64_t framesDrawn;  // onDisplay calls so far, one buffer swap each

// Left: flat-shaded facets. Middle and right: the smooth mesh.
extern Sphere facetedSphere;
extern Sphere smoothSphere;

// Puts every state value above (the texture and the two counts excepted)
// back to its start value.
void resetViewerState();

// The fixed GL state and light 0 that the viewer sets once its window exists,
// for a program that draws the viewer's scene in a window of its own.
void setUpGlState();

// Everything main does after keeping the standard descriptors open: the
// command line (help or a usage error end it here, with 0 or 2), report,
// window (a GL context that cannot draw ends it with 1), callbacks, GL
// state, light, texture, then the freeglut main loop. Returns 0 if that loop
// ever returns.
int runViewer(int argc, char** argv);

// freeglut callbacks.
void onDisplay();
void onTimer(int value);
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
// Neither requests a redraw: the frame timer shows the change.
void onMouseButton(int button, int state, int x, int y);
void onMouseMotion(int x, int y);

// Five white lines in the top-left corner describing smoothSphere. Leaves the
// matrices, the current colour and lighting as it found them.
void drawInfoOverlay();
// One line of bitmap text with its first glyph at raster position (x, y).
void drawText(const char* text, int x, int y, const float* colour, void* font);
