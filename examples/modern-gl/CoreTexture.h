#pragma once

#include <ostream>

// Makes a mipmapped 2D texture from an 8-, 24- or 32-bit bitmap file in a
// core-profile context, with GL calls only (no GLU, no texture environment)
// and writes the image report to `report`. Returns the texture name, or 0
// when no texture was made: then one line on `errors` says why (the file is
// missing or refused, its depth has no texture format, or it is larger than
// this GL takes) and no texture name is used up. Leaves the new texture bound
// and the unpack alignment as it found it.
unsigned int createCoreTexture(const char* fileName, std::ostream& report, std::ostream& errors);
