#pragma once

#include <ostream>
#include <string>

// Makes a mipmapped 2D texture from an 8-, 24- or 32-bit bitmap file in a
// core-profile context, with GL calls only (no GLU, no texture environment),
// and writes the image report to `report`. Returns the texture name, or 0 when
// no texture was made: then nothing is printed, no texture name is used up,
// and `failureReason`, when given, receives why, in the viewer's words (the
// reader's message, a depth with no texture format, an image of no pixels,
// or a size GL does not take). Leaves the new texture bound and the unpack
// alignment as it found it.
unsigned int createCoreTexture(const char* fileName, std::ostream& report,
                               std::string* failureReason = nullptr);
