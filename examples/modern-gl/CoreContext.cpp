#include "CoreContext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "CoreGl.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#elif !defined(_WIN32) && !defined(__APPLE__)
#include <X11/Xlib.h>
#define SPHEREMODERN_X11 1
#endif

#if defined(__EMSCRIPTEN__)

// The browser's GLUT has no error hook and no context versions: WebGL 2 is
// asked for by the build (MIN_WEBGL_VERSION=2), so what remains is to see
// that the canvas got it.
void reportFreeglutErrors() {}

void createCoreProfileWindow(const char* title, const IndirectRequest& /*indirect*/) {
    glutCreateWindow(title);
    if (emscripten_webgl_get_current_context() == 0) {
        std::cerr << "spheremodern: asked for a WebGL 2 context; the browser offered none"
                  << std::endl;
        std::exit(1);
    }
}

#else

namespace {

enum class Stage { other, makingCoreContext, askingWhatIsOffered };
Stage stage = Stage::other;
// What asks for an indirect context, while the window is made.
IndirectRequest askedIndirect;

// A context without a version or renderer ends the program with the line
// that says so.
void refuseIfCannotDraw() {
    if (!contextCanDraw("spheremodern", askedIndirect, std::cerr)) {
        std::exit(1);
    }
}

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text == nullptr ? "(none)" : reinterpret_cast<const char*>(text);
}

[[noreturn]] void refuse(const std::string& offered) {
    std::cerr << "spheremodern: asked for an OpenGL " << kGlMajorVersion << "." << kGlMinorVersion
              << " core profile context; the driver offered " << offered << std::endl;
    std::exit(1);
}

std::string describeCurrentContext() {
    return std::string("OpenGL ") + glText(GL_VERSION) + " (" + glText(GL_RENDERER) + ")";
}

// Opens a second window with whatever context the driver gives when asked for
// nothing in particular, and describes that context.
std::string whatTheDriverOffers() {
    stage = Stage::askingWhatIsOffered;
    glutInitContextVersion(1, 0);
    glutInitContextProfile(0);
    glutInitContextFlags(0);
    glutCreateWindow("spheremodern: what the driver offers");
    refuseIfCannotDraw();
    return describeCurrentContext();
}

// freeglut calls this instead of printing its own message and exiting. It must
// not return: freeglut would go on with the window half made.
void onFreeglutError(const char* format, va_list arguments) {
    if (stage == Stage::makingCoreContext) {
        refuse(whatTheDriverOffers());
    }
    // An indirect context of any kind: the X server makes none.
    if (stage == Stage::askingWhatIsOffered && askedIndirect.asked()) {
        std::cerr << noIndirectContextLine("spheremodern", askedIndirect) << std::endl;
        std::exit(1);
    }
    if (stage == Stage::askingWhatIsOffered) {
        refuse("no context at all");
    }
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    std::cerr << "spheremodern: freeglut: " << message << std::endl;
    std::exit(1);
}

#ifdef SPHEREMODERN_X11
// Mesa reports a context it cannot make as an X error, which by default ends
// the program before freeglut can say anything; this lets freeglut see the
// failure and call onFreeglutError.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}
#endif

}  // namespace

void reportFreeglutErrors() {
    glutInitErrorFunc(onFreeglutError);
}

void createCoreProfileWindow(const char* title, const IndirectRequest& indirect) {
    askedIndirect = indirect;
    glutInitErrorFunc(onFreeglutError);
    glutInitContextVersion(kGlMajorVersion, kGlMinorVersion);
    glutInitContextProfile(GLUT_CORE_PROFILE);
    stage = Stage::makingCoreContext;
#ifdef SPHEREMODERN_X11
    // Only while the context is made: any later X error ends the program as usual.
    const auto previousHandler = XSetErrorHandler(ignoreXError);
#endif
    glutCreateWindow(title);
#ifdef SPHEREMODERN_X11
    XSetErrorHandler(previousHandler);
#endif
    stage = Stage::other;
    refuseIfCannotDraw();

    // A driver may also hand back an older or a compatibility context without
    // complaint; that is refused the same way.
    GLint profile = 0;
    if (epoxy_gl_version() >= kGlMajorVersion * 10 + kGlMinorVersion) {
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    }
    if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0) {
        refuse(describeCurrentContext());
    }
}

#endif

void createCoreProfileWindow(const char* title) {
    createCoreProfileWindow(title, IndirectRequest{});
}
