#include "Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "Bmp.h"
#include "GlHeaders.h"
#include "TextureChecks.h"

namespace {

// The GL layout of each depth that can become a texture; 0 components for
// the depths that cannot.
TextureFormat formatForBitCount(std::int32_t bitCount) {
    switch (bitCount) {
        case 8:
            return {GL_LUMINANCE, GL_LUMINANCE, 1};
        case 24:
            return {GL_RGB, GL_RGB, 3};
        case 32:
            return {GL_RGBA, GL_RGBA, 4};
        default:
            return {};
    }
}

bool isPowerOfTwo(std::int32_t side) {
    return side > 0 && (side & (side - 1)) == 0;
}

}  // namespace

unsigned int createTexture(const char* fileName, std::ostream& report, std::string* failureReason) {
    Bmp image;
    TextureFormat format;
    const std::string refusal = loadTextureImage(fileName, formatForBitCount, image, format);
    if (!refusal.empty()) {
        if (failureReason != nullptr) {
            *failureReason = refusal;
        }
        return 0;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    static_cast<GLfloat>(GL_LINEAR_MIPMAP_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));

    // gluBuild2DMipmaps stretches an image whose sides are not both powers of
    // two, and then (for a power-of-two width and another height) reads one
    // pixel past the last one, with a weight of 0 so that its value never
    // reaches a texel. One pixel of zeros behind such an image gives it that
    // pixel to read; an image that it only halves it reads no further than
    // its end, and is not copied for nothing (the earth image is 6 MB).
    if (!isPowerOfTwo(image.width) || !isPowerOfTwo(image.height)) {
        const std::size_t packedBytes = static_cast<std::size_t>(image.width) *
                                        static_cast<std::size_t>(image.height) *
                                        static_cast<std::size_t>(format.components);
        image.pixelsRgb.resize(packedBytes + static_cast<std::size_t>(format.components), 0);
    }

    // The rows are packed, so GL and GLU must not look for pad bytes at the
    // end of each one; the caller's alignment is put back afterwards.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, image.width, image.height, 0,
                 format.format, GL_UNSIGNED_BYTE, image.pixelsRgb.data());
    gluBuild2DMipmaps(GL_TEXTURE_2D, format.components, image.width, image.height, format.format,
                      GL_UNSIGNED_BYTE, image.pixelsRgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);

    printImageReport(image, report);
    return name;
}
