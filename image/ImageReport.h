#pragma once

#include <ostream>

#include "Bmp.h"

// The image report written once a texture has been made from `image`: its
// width, height, bit count and data size, then an empty line.
void printImageReport(const Bmp& image, std::ostream& out);
