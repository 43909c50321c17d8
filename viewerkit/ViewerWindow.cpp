#include "ViewerWindow.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "GlutHeaders.h"

#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#define VIEWERKIT_X11 1
#endif

namespace {

// Mesa's reading of a yes in its environment variables.
bool isMesaYes(const char* value) {
    std::string lower = value;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "1" || lower == "true" || lower == "y" || lower == "yes";
}

// "-indirect asks", "LIBGL_ALWAYS_INDIRECT=1 asks", or both and "ask".
std::string askers(const IndirectRequest& indirect) {
    const std::string setting = "LIBGL_ALWAYS_INDIRECT=" + indirect.variable;
    if (indirect.byOption && !indirect.variable.empty()) {
        return "-indirect and " + setting + " ask";
    }
    return (indirect.byOption ? std::string("-indirect") : setting) + " asks";
}

std::string remedy(const IndirectRequest& indirect) {
    if (indirect.byOption && !indirect.variable.empty()) {
        return "run without -indirect and unset LIBGL_ALWAYS_INDIRECT";
    }
    return indirect.byOption ? "run without -indirect" : "unset LIBGL_ALWAYS_INDIRECT";
}

}  // namespace

void initFreeglut(const ViewerCommandLine& commandLine) {
    // glutInit takes its options out of the list it is given, so it gets a
    // copy; the list ends with a null pointer, as main's does.
    std::vector<std::string> arguments = commandLine.freeglutArguments;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    glutInit(&argc, argv.data());
}

IndirectRequest indirectRequest(const ViewerCommandLine& commandLine, const char* variable) {
    IndirectRequest request;
    request.byOption = commandLine.indirectContext;
    if (variable != nullptr && isMesaYes(variable)) {
        request.variable = variable;
    }
    return request;
}

IndirectRequest currentIndirectRequest(const ViewerCommandLine& commandLine) {
#ifdef VIEWERKIT_X11
    return indirectRequest(commandLine, std::getenv("LIBGL_ALWAYS_INDIRECT"));
#else
    return indirectRequest(commandLine, nullptr);
#endif
}

std::string noIndirectContextLine(const char* programName, const IndirectRequest& indirect) {
    return std::string(programName) + ": " + askers(indirect) +
           " for an indirect GL context, and the X server made none (an X.Org server makes "
           "them only when started with +iglx); " +
           remedy(indirect);
}

std::string missingContextNames(const char* version, const char* renderer) {
    const bool noVersion = version == nullptr || version[0] == '\0';
    const bool noRenderer = renderer == nullptr || renderer[0] == '\0';
    if (noVersion && noRenderer) {
        return "no version and no renderer";
    }
    if (noVersion) {
        return "no version";
    }
    return noRenderer ? "no renderer" : "";
}

std::string unusableContextLine(const char* programName, const std::string& missing,
                                const IndirectRequest& indirect) {
    std::string line = std::string(programName) + ": the GL context gives " + missing +
                       ", as an indirect or broken one does; nothing can be drawn in it";
    if (indirect.asked()) {
        line += "; " + askers(indirect) + " for an indirect one: " + remedy(indirect);
    }
    return line;
}

bool contextCanDraw(const char* programName, const IndirectRequest& indirect,
                    std::ostream& errors) {
    const auto text = [](GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); };
    const std::string missing = missingContextNames(text(GL_VERSION), text(GL_RENDERER));
    if (missing.empty()) {
        return true;
    }
    errors << unusableContextLine(programName, missing, indirect) << std::endl;
    return false;
}

#ifdef VIEWERKIT_X11

namespace {

// For the freeglut error handler, which takes no data of its own.
const char* refusingProgram = "";
const IndirectRequest* refusedRequest = nullptr;

// freeglut calls this instead of printing its message and exiting; it must
// not return, or freeglut would go on with no context. Its message for a
// context it could not make begins "Unable to create".
void refuseWithoutContext(const char* format, va_list arguments) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (std::strncmp(message, "Unable to create", 16) == 0) {
        std::cerr << noIndirectContextLine(refusingProgram, *refusedRequest) << std::endl;
    } else {
        std::cerr << refusingProgram << ": freeglut: " << message << std::endl;
    }
    std::exit(1);
}

// The X server answers a refused indirect context with an X error, which
// Xlib reads only later (here, as the program ends after the line above) and
// whose default handler prints it raw. It is ignored from the making of the
// window on: freeglut sees the failure as a context it could not make.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

void createWindowOrRefuseIndirect(const char* title, const char* programName,
                                  const IndirectRequest& indirect) {
    if (!indirect.asked()) {
        glutCreateWindow(title);
        return;
    }
    refusingProgram = programName;
    refusedRequest = &indirect;
    glutInitErrorFunc(refuseWithoutContext);
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    glutCreateWindow(title);
    XSetErrorHandler(previousHandler);
    glutInitErrorFunc(nullptr);
    refusedRequest = nullptr;
}

#else

// Only the X window system makes indirect contexts.
void createWindowOrRefuseIndirect(const char* title, const char* /*programName*/,
                                  const IndirectRequest& /*indirect*/) {
    glutCreateWindow(title);
}

#endif
