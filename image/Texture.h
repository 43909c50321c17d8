#pragma once

#include <iostream>
#include <string>

// Name of the image that the viewer wraps around its right-hand sphere,
// read from the current working directory.
inline constexpr const char* kEarthImageFile = "earth2048.bmp";

// Make a mipmapped 2D texture from an 8-, 24- or 32-bit bitmap file and
// write the image report to `report`. Returns the texture name, or 0 when
// no texture was made: nothing is printed then, and `failureReason`, when
// given, receives why (the reader's message, or why GL cannot take the
// image). Needs a current GL context.
unsigned int createTexture(const char* fileName, std::ostream& report,
                           std::string* failureReason = nullptr);

// The viewer's texture: kEarthImageFile, reported on standard output.
inline unsigned int createTexture(std::string* failureReason = nullptr) {
    return createTexture(kEarthImageFile, std::cout, failureReason);
}
