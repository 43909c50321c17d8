#pragma once

// The earth image that both viewers wrap around their right-hand sphere, and
// the one line they print when it gives no texture.
//
// Does: names the file (relative, so looked up in the working directory) and
// words the no-texture line. Does not: read the file or make the texture
// (createTexture in gl/, or a core-profile maker).

#include <ostream>
#include <string>

inline constexpr const char* kEarthImageFile = "earth2048.bmp";

// The one line on `errors` when the image gives no texture: the program, the
// file, the working directory it was looked for in, and the reason.
void printNoTextureLine(std::ostream& errors, const char* programName, const char* fileName,
                        const std::string& reason);
