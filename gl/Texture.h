#pragma once

// Texture creation for the fixed-function pipeline: a mipmapped 2D texture
// made from a bitmap file.
//
// Does: reads the file with Bmp, refuses what GL cannot take (see
// TextureChecks.h), uploads level 0 and the mipmaps through GL and GLU with
// the texture environment set to modulate, and writes the image report.
// Does not: know any program's file name, look in any particular folder
// (the name is taken as given, relative to the working directory), print
// anything on a refusal, or delete the texture it made.

#include <ostream>
#include <string>

// Make a mipmapped 2D texture from an 8-, 24- or 32-bit bitmap file and
// write the image report to `report`. Returns the texture name, or 0 when
// no texture was made: nothing is printed then, and `failureReason`, when
// given, receives why (the reader's message, that the image has no pixels,
// why GL cannot take it, or that no GL context is current: it needs one).
// Leaves the new texture bound and the unpack alignment as it found it.
unsigned int createTexture(const char* fileName, std::ostream& report,
                           std::string* failureReason = nullptr);
