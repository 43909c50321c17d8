/*
 * Gives a test process a current GL context and can take it away for a scope. The overload without
 * arguments forwards to the other, where a function-local static runs the window setup once and
 * keeps its result for later calls. Under X11 that setup first needs a running private server,
 * whose display name it hands to freeglut as a command-line option. WithoutCurrentGlContext stores
 * the current binding in a closure, unbinds it, and runs the closure on destruction.
 */
#include "GlContext.h"

#include "GlutHeaders.h"

#if defined(__APPLE__)
#include <OpenGL/OpenGL.h>
#elif !defined(_WIN32)
#include <GL/glx.h>

#include <string>

#include "XSession.h"
#endif

namespace {

// The small window whose context the tests draw in.
void openTestWindow(int argc, char** argv, void (*createWindow)(const char* title)) {
    // glutInit removes the options it understands, such as -display, but keeps argv[0], which
    // becomes the title below.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(64, 64);
    createWindow(argv[0]);
}

char testName[] = "gl-test";

}  // namespace

bool ensureGlContext() {
    return ensureGlContext([](const char* title) { glutCreateWindow(title); });
}

#if defined(_WIN32) || defined(__APPLE__)

// Every process there can open a window on the desktop.
bool ensureGlContext(void (*createWindow)(const char* title)) {
    static const bool ready = [createWindow] {
        char* argv[] = {testName, nullptr};
        openTestWindow(1, argv, createWindow);
        return true;
    }();
    return ready;
}

#else

namespace {

// The process's own X server and the freeglut window on it. At exit freeglut
// lets go of its connection before the server stops.
struct PrivateDisplay {
    XSession server{false};
    bool windowOpen = false;

    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // The body runs before members are destroyed, so glutExit still finds `server` alive.
    ~PrivateDisplay() {
        if (windowOpen) {
            glutExit();
        }
    }
};

}  // namespace

bool ensureGlContext(void (*createWindow)(const char* title)) {
    static PrivateDisplay display;
    static const bool ready = [createWindow] {
        if (!display.server.ready()) {
            return false;
        }
        std::string displayName = display.server.environment().at("DISPLAY");
        char displayOption[] = "-display";
        char* argv[] = {testName, displayOption, displayName.data(), nullptr};
        openTestWindow(3, argv, createWindow);
        // Set last, so the destructor skips glutExit when the server failed and glutInit never
        // ran.
        display.windowOpen = true;
        return true;
    }();
    return ready;
}

#endif

#if defined(_WIN32)

WithoutCurrentGlContext::WithoutCurrentGlContext()
    : restore_([dc = wglGetCurrentDC(), context = wglGetCurrentContext()] {
          wglMakeCurrent(dc, context);
      }) {
    wglMakeCurrent(nullptr, nullptr);
}

#elif defined(__APPLE__)

WithoutCurrentGlContext::WithoutCurrentGlContext()
    : restore_([context = CGLGetCurrentContext()] { CGLSetCurrentContext(context); }) {
    CGLSetCurrentContext(nullptr);
}

#else

// The captures are evaluated here, before the body unbinds; with no context current, display is
// null and both steps do nothing.
WithoutCurrentGlContext::WithoutCurrentGlContext()
    : restore_([display = glXGetCurrentDisplay(), drawable = glXGetCurrentDrawable(),
                context = glXGetCurrentContext()] {
          if (display != nullptr) {
              glXMakeCurrent(display, drawable, context);
          }
      }) {
    if (Display* display = glXGetCurrentDisplay()) {
        glXMakeCurrent(display, None, nullptr);
    }
}

#endif

WithoutCurrentGlContext::~WithoutCurrentGlContext() {
    restore_();
}
