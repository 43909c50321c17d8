#include "Texture.h"

#include "Bmp.h"
#include "GlHeaders.h"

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

}  // namespace

unsigned int createTexture(const char* fileName, std::ostream& report) {
    Bmp image;
    if (!image.load(fileName)) {
        return 0;
    }
    const PixelFormat pixelFormat = formatForBitCount(image.bitCount);
    if (pixelFormat.components == 0) {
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

    report << "===== Bmp =====\n"
           << "Width: " << image.width << " pixels\n"
           << "Height: " << image.height << " pixels\n"
           << "Bit Count: " << image.bitCount << " bits\n"
           << "Data Size: " << image.dataSize << " bytes\n"
           << std::endl;
    return name;
}
