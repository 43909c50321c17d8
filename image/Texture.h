#pragma once

#include <iostream>

// Name of the image that the viewer wraps around its right-hand sphere,
// read from the current working directory.
inline constexpr const char* kEarthImageFile = "earth2048.bmp";

// Make a mipmapped 2D texture from an 8-, 24- or 32-bit bitmap file and
// write the image report to `report`. Returns the texture name, or 0 when
// no texture was made (nothing is printed then). Needs a current GL context.
unsigned int createTexture(const char* fileName, std::ostream& report);

// The viewer's texture: kEarthImageFile, reported on standard output.
inline unsigned int createTexture() {
    return createTexture(kEarthImageFile, std::cout);
}
