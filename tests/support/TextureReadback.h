#pragma once

// Reads back the bound 2D texture and GL state for the texture tests. It
// names no GL header: include it after the one of the test's context
// (GlHeaders.h for the fixed pipeline, CoreGl.h for the core profile), so that
// each test reads through the same GL binding as the code it checks.

#include <cstddef>

#include "BmpBytes.h"

inline GLint textureInteger(GLenum parameter) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

inline GLint levelInteger(GLint level, GLenum parameter) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

inline GLint stateInteger(GLenum parameter) {
    GLint value = -1;
    glGetIntegerv(parameter, &value);
    return value;
}

// The first `bytes` bytes of level 0 in `format`, read with rows packed.
inline ByteList levelZero(GLenum format, std::size_t bytes) {
    ByteList texels(bytes + 16, 0xEE);  // room to show GL writing padded rows
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    texels.resize(bytes);
    return texels;
}
