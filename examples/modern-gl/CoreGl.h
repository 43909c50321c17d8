#pragma once

// OpenGL 3.3 through libepoxy, then the freeglut window layer. epoxy's header
// must come first: it stands in for the system's gl.h, which would otherwise
// declare only the GL 1.1 functions. In the browser, WebGL 2 (OpenGL ES 3.0)
// comes with GlutHeaders.h and needs no loader.
#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif

#include "GlutHeaders.h"
