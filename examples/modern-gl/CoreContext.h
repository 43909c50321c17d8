#pragma once

// The OpenGL version and profile that spheremodern's shaders are written for.
inline constexpr int kGlMajorVersion = 3;
inline constexpr int kGlMinorVersion = 3;

// Opens the freeglut window with an OpenGL 3.3 core-profile context current;
// glutInit and the window's display mode, size and position come first. When
// the driver cannot give such a context, writes one line to standard error
// naming what was asked for and what the driver offers instead, and ends the
// program with status 1. From then on any other freeglut error ends it the
// same way, with freeglut's message.
void createCoreProfileWindow(const char* title);

// The same for the freeglut errors before the window: called before glutInit,
// so that one there (no display, say) is reported the same way.
void reportFreeglutErrors();
