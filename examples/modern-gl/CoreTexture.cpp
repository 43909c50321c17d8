#include "CoreTexture.h"

#include <cstddef>
#include <cstdint>

#include "Bmp.h"
#include "CoreGl.h"
#include "ImageReport.h"

namespace {

struct TextureFormat {
    GLint internalFormat;
    GLenum format;
    std::size_t components;
};

// The core profile has no GL_LUMINANCE: a one-channel texture shows its red
// channel as grey through a swizzle instead.
TextureFormat formatForBitCount(std::int32_t bitCount) {
    switch (bitCount) {
        case 8:
            return {GL_R8, GL_RED, 1};
        case 24:
            return {GL_RGB8, GL_RGB, 3};
        case 32:
            return {GL_RGBA8, GL_RGBA, 4};
        default:
            return {0, GL_NONE, 0};
    }
}

// Asks GL, without storing anything, whether it would take level 0 of this
// size and format; the proxy knows the driver's limits, not only its largest side.
bool driverTakes(const TextureFormat& format, std::int32_t width, std::int32_t height) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.format,
                 GL_UNSIGNED_BYTE, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    return proxyWidth != 0;
}

}  // namespace

unsigned int createCoreTexture(const char* fileName, std::ostream& report, std::ostream& errors) {
    Bmp image;
    if (!image.load(fileName)) {
        errors << "no texture from " << fileName << ": " << image.lastError << '\n';
        return 0;
    }
    const TextureFormat format = formatForBitCount(image.bitCount);
    if (format.components == 0) {
        errors << "no texture from " << fileName << ": a " << image.bitCount
               << "-bit image has no texture format.\n";
        return 0;
    }
    // The reader promises packed rows of exactly this size; check before GL reads them.
    const std::size_t expectedBytes = static_cast<std::size_t>(image.width) *
                                      static_cast<std::size_t>(image.height) * format.components;
    if (image.width <= 0 || image.height <= 0 || image.pixelsRgb.size() < expectedBytes) {
        errors << "no texture from " << fileName
               << ": the image holds fewer pixels than its size says.\n";
        return 0;
    }
    if (!driverTakes(format, image.width, image.height)) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        errors << "no texture from " << fileName << ": " << image.width << " x " << image.height
               << " is more than this GL takes (at most " << largest << " pixels a side).\n";
        return 0;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (format.components == 1) {
        const GLint grey[] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
    }

    // The rows are packed, so GL must not look for pad bytes at the end of each.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, image.width, image.height, 0,
                 format.format, GL_UNSIGNED_BYTE, image.pixelsRgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    // The reduced levels that GL_LINEAR_MIPMAP_LINEAR reads, made by GL from level 0.
    glGenerateMipmap(GL_TEXTURE_2D);

    printImageReport(image, report);
    return name;
}
