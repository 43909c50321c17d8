#include "GlContext.h"

#include <cstdlib>

#include "GlutHeaders.h"

bool ensureGlContext() {
    static const bool ready = [] {
        // freeglut ends the process when it cannot open the display, so look first.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return false;
        }
        int argc = 1;
        char name[] = "gl-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowSize(64, 64);
        glutCreateWindow(name);
        return true;
    }();
    return ready;
}
