#pragma once

// OpenGL 3.3 through libepoxy, then the freeglut window layer. epoxy's header
// must come first: it stands in for the system's gl.h, which would otherwise
// declare only the GL 1.1 functions.
#include <epoxy/gl.h>

#include "GlutHeaders.h"
