#include "GlContext.h"

#include <string>

#include "GlutHeaders.h"
#include "XSession.h"

namespace {

// The process's own X server and the freeglut window on it. At exit freeglut
// lets go of its connection before the server stops.
struct PrivateDisplay {
    XSession server{false};
    bool windowOpen = false;

    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay() {
        if (windowOpen) {
            glutExit();
        }
    }
};

}  // namespace

bool ensureGlContext() {
    return ensureGlContext([](const char* title) { glutCreateWindow(title); });
}

bool ensureGlContext(void (*createWindow)(const char* title)) {
    static PrivateDisplay display;
    static const bool ready = [createWindow] {
        if (!display.server.ready()) {
            return false;
        }
        std::string displayName = display.server.environment().at("DISPLAY");
        char name[] = "gl-test";
        char displayOption[] = "-display";
        char* argv[] = {name, displayOption, displayName.data(), nullptr};
        int argc = 3;
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowSize(64, 64);
        createWindow(name);
        display.windowOpen = true;
        return true;
    }();
    return ready;
}
