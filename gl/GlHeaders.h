#pragma once

// OpenGL 1.1 and GLU, from wherever this platform keeps their headers. Every
// source that calls GL includes this instead of naming the headers itself.
// In the browser there is only WebGL 2, whose calls are those of OpenGL ES 3.0.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#elif defined(__APPLE__)
// Apple's frameworks mark the fixed-function API deprecated; it still works.
#ifndef GL_SILENCE_DEPRECATION
#define GL_SILENCE_DEPRECATION
#endif
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
#if defined(_WIN32)
// Microsoft's gl.h needs the calling-convention macros of windows.h.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#endif
