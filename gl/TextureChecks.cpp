#include "TextureChecks.h"

#include "GlHeaders.h"

namespace {

std::string sizeText(const Bmp& image) {
    return std::to_string(image.width) + " x " + std::to_string(image.height);
}

}  // namespace

void printImageReport(const Bmp& image, std::ostream& out) {
    // Data size counts packed pixels without row padding: 3 x 2 pixels at 24 bits give 18 bytes.
    // The closing endl makes the empty line and flushes.
    out << "===== Bmp =====\n"
        << "Width: " << image.width << " pixels\n"
        << "Height: " << image.height << " pixels\n"
        << "Bit Count: " << image.bitCount << " bits\n"
        << "Data Size: " << image.dataSize << " bytes\n"
        << std::endl;
}

std::string noContextRefusal() {
    return "There is no current GL context to make a texture in.";
}

std::string depthRefusal(std::int32_t bitCount) {
    return "A texture needs an 8-, 24- or 32-bit image; this one has " + std::to_string(bitCount) +
           " bits per pixel.";
}

std::string emptyRefusal(const Bmp& image) {
    return "The image is " + sizeText(image) + " pixels; a texture needs at least one.";
}

std::string sideRefusal(const Bmp& image, int largestSide) {
    return "The image is " + sizeText(image) + " pixels; GL takes textures of at most " +
           std::to_string(largestSide) + " pixels a side.";
}

std::string roomRefusal(const Bmp& image) {
    return "GL cannot hold a texture of " + sizeText(image) + " pixels at " +
           std::to_string(image.bitCount) + " bits.";
}

std::string whyGlCannotHold(const Bmp& image, const TextureFormat& format) {
    // Without a context every GL call does nothing: the largest side would
    // read as 0 pixels.
    if (glGetString(GL_VERSION) == nullptr) {
        return noContextRefusal();
    }
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    if (image.width > largestSide || image.height > largestSide) {
        return sideRefusal(image, largestSide);
    }
#if defined(__EMSCRIPTEN__)
    // WebGL has no proxy textures: the side limit is all it can be asked.
    (void)format;
#else
    // The null pointer passes no pixels; a proxy only tests size and format.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, format.internalFormat, image.width, image.height, 0,
                 format.format, GL_UNSIGNED_BYTE, nullptr);
    // A proxy that GL refused reads as 0 pixels wide.
    GLint proxyWidth = -1;
    // Starting at -1 makes an unanswered query a refusal, since a loaded width is never negative.
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    if (proxyWidth != image.width) {
        return roomRefusal(image);
    }
#endif
    return "";
}

std::string loadTextureImage(const char* fileName, TextureFormat (*formatFor)(std::int32_t),
                             Bmp& image, TextureFormat& format) {
    if (!image.load(fileName)) {
        return image.lastError;
    }
    format = formatFor(image.bitCount);
    if (format.components == 0) {
        return depthRefusal(image.bitCount);
    }
    // The reader takes an image of no rows or of rows of no pixels; GL would
    // make a texture of it that shows nothing.
    if (image.width == 0 || image.height == 0) {
        return emptyRefusal(image);
    }
    return whyGlCannotHold(image, format);
}
