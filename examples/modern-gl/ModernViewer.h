#pragma once

#include <cstdint>
#include <ostream>

#include "MeshControls.h"
#include "SphereBuffers.h"

// spheremodern: the viewer's three spheres, drawn from GL buffers with GLSL
// shaders in an OpenGL 3.3 core-profile context, with live mesh controls.
//
// Its state, shared by the freeglut callbacks below and touched only on the
// thread that runs the main loop. The drag state and the mouse callbacks are
// the viewer's own, from MouseInput.h.
extern int windowWidth;            // drawing-area width, pixels
extern int windowHeight;           // drawing-area height, pixels
extern int renderMode;             // 0 filled, 1 lines, 2 points
extern unsigned int earthTexture;  // 0 while the right sphere has no texture
extern MeshSettings meshSettings;  // what the mesh keys have asked for
extern bool normalsReversed;       // space has turned both meshes inside out
extern MeshFigures meshFigures;    // what the title shows of the meshes in the buffers
// Left: the faceted mesh. Middle and right: the mesh of meshSettings.
extern SphereBuffers facetedBuffers;
extern SphereBuffers mainBuffers;

// Frame pacing. The timer draws a frame only when sceneChanged (MouseInput.h)
// says that something visible changed since the last one; mesh keys and space
// set it too, and that frame builds the meshes they asked for, once.
extern std::uint64_t timerTicks;   // onTimer calls so far
extern std::uint64_t framesDrawn;  // onDisplay calls so far, one buffer swap each
extern std::uint64_t meshBuilds;   // both meshes generated, so far

// Everything the window's context needs but the texture: the programs, the
// fixed GL state, light and material, both meshes (at meshSettings) in their
// buffers, and the window title. Call once, with the core-profile context
// current. False, with the compiler's log on `errors`, when a program does not
// build.
bool setUpModernScene(std::ostream& errors);

// Prints the sphere report, creates the window and its context, the scene and
// the texture, then runs the freeglut main loop. Returns 0 only if that loop
// ever returns.
int runModernViewer(int argc, char** argv);

// freeglut callbacks.
void onDisplay();
void onTimer(int value);
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);
