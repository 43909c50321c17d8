#pragma once

// GL, GLU and the GLUT window layer: freeglut everywhere but on macOS, whose
// own GLUT framework has the classic GLUT calls only, and in the browser,
// where Emscripten's GLUT draws into the page's canvas.
#include "GlHeaders.h"

#if defined(__EMSCRIPTEN__)
#include <GL/glut.h>
#elif defined(__APPLE__)
#include <GLUT/glut.h>
#else
#include <GL/freeglut.h>
#endif
