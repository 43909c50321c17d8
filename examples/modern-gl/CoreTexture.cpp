#include "CoreTexture.h"

#include <cstddef>
#include <cstdint>

#include "Bmp.h"
#include "CoreGl.h"
#include "TextureChecks.h"

namespace {

// The core profile has no GL_LUMINANCE: a one-channel texture shows its red
// channel as grey through a swizzle instead. WebGL 2 has no swizzle but keeps
// GL_LUMINANCE, which gives the same grey.
TextureFormat formatForBitCount(std::int32_t bitCount) {
    switch (bitCount) {
        case 8:
#if defined(__EMSCRIPTEN__)
            return {GL_LUMINANCE, GL_LUMINANCE, 1};
#else
            return {GL_R8, GL_RED, 1};
#endif
        case 24:
            return {GL_RGB8, GL_RGB, 3};
        case 32:
            return {GL_RGBA8, GL_RGBA, 4};
        default:
            return {};
    }
}

}  // namespace

unsigned int createCoreTexture(const char* fileName, std::ostream& report,
                               std::string* failureReason) {
    const auto refuse = [failureReason](const std::string& reason) {
        if (failureReason != nullptr) {
            *failureReason = reason;
        }
        return 0U;
    };
    Bmp image;
    TextureFormat format;
    const std::string refusal = loadTextureImage(fileName, formatForBitCount, image, format);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    // The reader promises packed rows of exactly this size; GL is about to read them.
    const std::size_t expectedBytes = static_cast<std::size_t>(image.width) *
                                      static_cast<std::size_t>(image.height) *
                                      static_cast<std::size_t>(format.components);
    if (image.pixelsRgb.size() < expectedBytes) {
        return refuse("The image holds fewer pixels than its size says.");
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
#if !defined(__EMSCRIPTEN__)
    if (format.components == 1) {
        const GLint grey[] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
    }
#endif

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
