#pragma once

// GL, GLU and the GLUT window layer: freeglut everywhere but on macOS, whose
// own GLUT framework has the classic GLUT calls only.
#include "GlHeaders.h"

#if defined(__APPLE__)
#include <GLUT/glut.h>
#else
#include <GL/freeglut.h>
#endif
