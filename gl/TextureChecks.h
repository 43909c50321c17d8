#pragma once

// Whether GL can take a bitmap as a texture, and what a texture maker says
// about it: the refusal texts and the image report, the same words for the
// fixed pipeline's createTexture and for a core-profile texture maker.
//
// Does: checks an image's sides and room against the current GL context
// (its largest texture side and a proxy texture); words each refusal; writes
// the image report. Does not: read files, create textures, or print on a
// refusal (the caller decides where a reason goes).

#include <cstdint>
#include <ostream>
#include <string>

#include "Bmp.h"

// The image report written once a texture has been made from `image`: its
// width, height, bit count and data size, then an empty line.
void printImageReport(const Bmp& image, std::ostream& out);

// Why an image cannot become a texture: no GL context is current; its depth
// has no texture format; it has no pixels (a side of 0); a side is longer
// than GL's largest; or GL refused the size for other reasons (its proxy
// texture, for room).
std::string noContextRefusal();
std::string depthRefusal(std::int32_t bitCount);
std::string emptyRefusal(const Bmp& image);
std::string sideRefusal(const Bmp& image, int largestSide);
std::string roomRefusal(const Bmp& image);

// How a texture maker hands an image of one depth to GL: internal format
// (a GLint), pixel format (a GLenum) and components per pixel, 0 for a depth
// that it cannot take.
struct TextureFormat {
    int internalFormat = 0;
    unsigned int format = 0;
    int components = 0;
};

// Why the current GL context cannot take level 0 of `image` in `format`, or
// "" when it can; noContextRefusal() when no context is current. Sides past
// GL_MAX_TEXTURE_SIZE never reach GL, not even as a proxy, since Mesa aborts
// on some of them (a width of 2^25, for one); within that limit the proxy texture answers for
// whatever else GL may lack, such as room. Creates and binds no texture.
std::string whyGlCannotHold(const Bmp& image, const TextureFormat& format);

// A texture maker's checks, in order: `image` loads from `fileName` (else
// the reader's message), `formatFor` has a format for its depth (else
// depthRefusal), it has pixels (else emptyRefusal), and GL can hold it
// (whyGlCannotHold). Returns why not, or "" with `format` set when the image
// can become a texture.
std::string loadTextureImage(const char* fileName, TextureFormat (*formatFor)(std::int32_t),
                             Bmp& image, TextureFormat& format);
