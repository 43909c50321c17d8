#pragma once

// Starting freeglut and checking the GL context that a viewer's window got,
// for both viewers.
//
// Does: hands glutInit only the freeglut options that the command line gave
// before "--"; tells what asks for an indirect GL context (-indirect, or
// Mesa's LIBGL_ALWAYS_INDIRECT); opens a window so that an indirect context
// which the X server will not make is refused in one plain line; tells from
// a context's version and renderer whether anything can be drawn in it, and
// words the refusals. Does not: ask for a context of a given version or
// profile (a program that needs one does that itself), or touch an image.

#include <ostream>
#include <string>

#include "CommandLine.h"

// glutInit with the program's name and the freeglut options of the command
// line (ViewerCommandLine::freeglutArguments), and nothing else.
void initFreeglut(const ViewerCommandLine& commandLine);

// What asks for an indirect GL context.
struct IndirectRequest {
    bool byOption = false;  // -indirect
    std::string variable;   // LIBGL_ALWAYS_INDIRECT's value when it asks; "" when not
    bool asked() const { return byOption || !variable.empty(); }
};

// -indirect among the freeglut options, and LIBGL_ALWAYS_INDIRECT with the
// value `variable` (nullptr when unset) when Mesa reads it as yes: 1, true, y
// or yes, in any case.
IndirectRequest indirectRequest(const ViewerCommandLine& commandLine, const char* variable);

// The same with this process's LIBGL_ALWAYS_INDIRECT, where the X window
// system's GL reads it (elsewhere only -indirect counts).
IndirectRequest currentIndirectRequest(const ViewerCommandLine& commandLine);

// The line that ends a program whose indirect context the X server did not
// make, naming what asked for it and what to do instead.
std::string noIndirectContextLine(const char* programName, const IndirectRequest& indirect);

// What a context says of itself that shows nothing can be drawn in it, from
// its GL_VERSION and GL_RENDERER (nullptr counts as empty): "" when both are
// there, else "no version", "no renderer" or "no version and no renderer".
std::string missingContextNames(const char* version, const char* renderer);

// The line that ends a program whose context lacks `missing`.
std::string unusableContextLine(const char* programName, const std::string& missing,
                                const IndirectRequest& indirect);

// Checks the current context. When nothing can be drawn in it, writes
// unusableContextLine on `errors` and returns false.
bool contextCanDraw(const char* programName, const IndirectRequest& indirect, std::ostream& errors);

// glutCreateWindow(title). When an indirect context is asked for and the X
// server makes none, writes noIndirectContextLine on standard error and ends
// the program with status 1, in place of freeglut's message and a raw X
// error; any other freeglut error while the window is made ends it the same
// way, with freeglut's message after the program's name.
void createWindowOrRefuseIndirect(const char* title, const char* programName,
                                  const IndirectRequest& indirect);
