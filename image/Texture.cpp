#include "Texture.h"

#include <cstdint>
#include <string>

#include "Bmp.h"
#include "GlHeaders.h"
#include "ImageReport.h"

namespace {

struct PixelFormat {
    GLenum format;
    GLint components;
};

// The GL layout of each depth that can become a texture; 0 components for
// the depths that cannot.
PixelFormat formatForBitCount(std::int32_t bitCount) {
    switch (bitCount) {
        case 8:
            return {GL_LUMINANCE, 1};
        case 24:
            return {GL_RGB, 3};
        case 32:
            return {GL_RGBA, 4};
        default:
            return {GL_NONE, 0};
    }
}

// Why GL cannot take level 0 of `image`, or nothing when it can. Sizes past
// GL_MAX_TEXTURE_SIZE never reach GL, not even as a proxy, since Mesa aborts
// on some of them (a width of 2^25, for one). Within that limit the proxy
// texture answers for whatever else GL may lack, such as room for the whole.
std::string whyGlCannotHold(const Bmp& image, const PixelFormat& pixelFormat) {
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    if (image.width > largestSide || image.height > largestSide) {
        return sideRefusal(image, largestSide);
    }
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, static_cast<GLint>(pixelFormat.format), image.width,
                 image.height, 0, pixelFormat.format, GL_UNSIGNED_BYTE, nullptr);
    // A proxy that GL refused reads as 0 pixels wide.
    GLint proxyWidth = -1;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    if (proxyWidth != image.width) {
        return roomRefusal(image);
    }
    return "";
}

}  // namespace

unsigned int createTexture(const char* fileName, std::ostream& report, std::string* failureReason) {
    const auto refuse = [failureReason](const std::string& reason) {
        if (failureReason != nullptr) {
            *failureReason = reason;
        }
        return 0U;
    };
    Bmp image;
    if (!image.load(fileName)) {
        return refuse(image.lastError);
    }
    const PixelFormat pixelFormat = formatForBitCount(image.bitCount);
    if (pixelFormat.components == 0) {
        return refuse(depthRefusal(image.bitCount));
    }
    const std::string tooLarge = whyGlCannotHold(image, pixelFormat);
    if (!tooLarge.empty()) {
        return refuse(tooLarge);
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

    // The rows are packed, so GL and GLU must not look for pad bytes at the
    // end of each one; the caller's alignment is put back afterwards.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(pixelFormat.format), image.width,
                 image.height, 0, pixelFormat.format, GL_UNSIGNED_BYTE, image.pixelsRgb.data());
    gluBuild2DMipmaps(GL_TEXTURE_2D, pixelFormat.components, image.width, image.height,
                      pixelFormat.format, GL_UNSIGNED_BYTE, image.pixelsRgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);

    printImageReport(image, report);
    return name;
}
