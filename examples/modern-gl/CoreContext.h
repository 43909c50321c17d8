#pragma once

#include "ViewerWindow.h"

// The OpenGL version and profile that spheremodern's shaders are written for.
inline constexpr int kGlMajorVersion = 3;
inline constexpr int kGlMinorVersion = 3;

// Opens the freeglut window with an OpenGL 3.3 core-profile context current;
// glutInit and the window's display mode, size and position come first. When
// the driver cannot give such a context, writes one line to standard error
// naming what was asked for and what the driver offers instead, and ends the
// program with status 1; so it does when the context (the one asked for, or
// the one offered) can draw nothing (contextCanDraw), and when an indirect
// context is asked for (`indirect`) and the X server makes none. From then
// on any other freeglut error ends it the same way, with freeglut's message.
void createCoreProfileWindow(const char* title, const IndirectRequest& indirect);
// The same when nothing asks for an indirect context.
void createCoreProfileWindow(const char* title);

// The same for the freeglut errors before the window: called before glutInit,
// so that one there (no display, say) is reported the same way.
void reportFreeglutErrors();
