#include "CoreGlContext.h"

#include <cstdlib>

#include "CoreContext.h"
#include "CoreGl.h"

bool ensureCoreGlContext() {
    static const bool ready = [] {
        // freeglut ends the process when it cannot open the display, so look first.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return false;
        }
        int argc = 1;
        char name[] = "core-gl-test";
        char* argv[] = {name, nullptr};
        reportFreeglutErrors();
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowSize(64, 64);
        // The program's own way to the context, which ends the test process
        // with its message if the driver has no 3.3 core profile.
        createCoreProfileWindow(name);
        return true;
    }();
    return ready;
}
