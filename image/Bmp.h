#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One image read from a Windows bitmap file (8 bits per pixel or more;
// uncompressed, RLE8 or bit fields). Rows are packed (no pad bytes) and
// stored top row first, whatever the file's row order.
class Bmp {
public:
    // Read fileName; on failure the record is empty and lastError says why.
    bool load(const char* fileName);

    // Reverse the order of `rows` rows of width * bytesPerPixel bytes, in place.
    static void flipRows(std::uint8_t* buffer, std::int32_t width, std::int32_t rows,
                         std::int32_t bytesPerPixel);

    std::int32_t width = 0;
    std::int32_t height = 0;    // always the magnitude: top-down files too
    std::int32_t bitCount = 0;
    std::int32_t dataSize = 0;  // bytes of packed pixel data
    std::vector<std::uint8_t> pixels;     // file byte order; image in the first dataSize bytes
    std::vector<std::uint8_t> pixelsRgb;  // dataSize bytes; B,G,R(,A) turned into R,G,B(,A)
    std::string lastError = "No error.";
};
