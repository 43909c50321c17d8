// libFuzzer target: every input is handed to createTexture as a file, in a
// real GL context (Mesa on a private Xvfb). GL must never be handed anything
// it refuses, and a texture comes with its report, a refusal with a reason.
// GL and GLU must read no byte past the pixels they are handed: ASan cannot
// see their reads, so the target is linked with tests/support's
// GuardedPixelReads.cpp, which puts an inaccessible page behind the pixels.
// RLE8 headers are not capped here: the reader bounds an image by its file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "FuzzInput.h"
#include "GlContext.h"
#include "GlHeaders.h"
#include "Texture.h"

namespace {

GLint stateInteger(GLenum parameter) {
    GLint value = -1;
    glGetIntegerv(parameter, &value);
    return value;
}

}  // namespace

// Mesa and freeglut keep allocations to the end of the process and are
// unloaded before the leak check, so its reports would all be theirs, and
// not to be suppressed by name. The reader's own target checks for leaks.
// (The sanitizer runtime looks this hook up by its reserved name.)
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (!ensureGlContext()) {
        std::fprintf(stderr, "texture_fuzzer: no private X server (Xvfb) for a GL context\n");
        std::abort();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // as the viewer leaves it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = writeInputFile(data, size);

    std::ostringstream report;
    std::string reason;
    const GLuint name = createTexture(path.c_str(), report, &reason);
    check(glGetError() == GL_NO_ERROR);
    check(stateInteger(GL_UNPACK_ALIGNMENT) == 4);
    if (name != 0) {
        check(report.str().rfind("===== Bmp =====\n", 0) == 0 && reason.empty());
        check(stateInteger(GL_TEXTURE_BINDING_2D) == static_cast<GLint>(name));
        // Every input would otherwise keep its texture to the end of the run.
        glDeleteTextures(1, &name);
    } else {
        check(report.str().empty() && !reason.empty());
    }
    return 0;
}
