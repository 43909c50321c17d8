#pragma once

// The fixed-function viewer's texture: kEarthImageFile from the working
// directory, made by createTexture and reported on standard output.

#include <iostream>
#include <string>

#include "EarthImage.h"
#include "Texture.h"

inline unsigned int createTexture(std::string* failureReason = nullptr) {
    return createTexture(kEarthImageFile, std::cout, failureReason);
}
