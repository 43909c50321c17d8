#pragma once

// The fixed-function viewer's texture: made by createTexture from the image
// chosen on the command line, with the lines of makeEarthTexture around it
// on standard output and standard error.

#include <iostream>
#include <string>

#include "EarthImage.h"
#include "Texture.h"

inline unsigned int createEarthTexture(const std::string& fileName, bool named,
                                       const char* programName) {
    return makeEarthTexture(createTexture, fileName, named, programName, std::cout, std::cerr);
}
