#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "Bmp.h"

// What the programs say about the earth image, in the same words whichever
// pipeline makes its texture.

// The image report written once a texture has been made from `image`: its
// width, height, bit count and data size, then an empty line.
void printImageReport(const Bmp& image, std::ostream& out);

// Why an image cannot become a texture: its depth has no texture format; a
// side is longer than GL's largest; or GL refused the size for other reasons
// (its proxy texture, for room).
std::string depthRefusal(std::int32_t bitCount);
std::string sideRefusal(const Bmp& image, int largestSide);
std::string roomRefusal(const Bmp& image);

// The one line on `errors` when the image gives no texture: the program, the
// file, the working directory it was looked for in, and the reason.
void printNoTextureLine(std::ostream& errors, const char* programName, const char* fileName,
                        const std::string& reason);
