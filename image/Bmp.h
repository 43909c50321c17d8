#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UninitialisedAllocator.h"

// Bmp: one Windows bitmap file read into memory, ready for a texture.
//
// Reads files that begin with "BM" and have the fields of the 40-byte
// information header in their places (larger headers have them too), of 8 or
// more bits per pixel, stored bottom-up or top-down, uncompressed, RLE8 or
// with bit fields (each mask at most 8 bits set: red, green and blue, and
// alpha in headers of 56 bytes and more; the pixels are then read as
// uncompressed). Rows come out packed (no pad bytes), top row first: `pixels`
// in the file's byte order, `pixelsRgb` with red and blue exchanged for 24 and
// 32 bits.
//
// Does not read the palette (8-bit pixels stay indices), apply bit-field
// masks, convert 16-bit pixels, or read 1- and 4-bit, RLE4, JPEG or PNG
// images, or OS/2 bitmaps with a 12-byte header. RLE8 end-of-line and delta
// escapes do not move the output; bytes that a stream never reaches are zero.
//
// Trusts nothing in the file: every size, offset and count is checked against
// the file's own length before it is used, and what load allocates is bounded
// by the file's bytes (an RLE8 image by the most its stream could decode to).
// Refused, with the record left empty and lastError saying why: a path that
// cannot be opened or is not a regular file (a FIFO, a device, a directory:
// turned away before a byte is read), a wrong signature, fewer than 8 bits per
// pixel, a 12-byte OS/2 header (named as such), an unknown compression, a
// mask of more than 8 bits, a negative width, a file too short for its
// headers or its rows, a data offset outside the file, a file, row or image
// of more than 2^31 - 1 bytes (the most that a 32-bit size such as dataSize
// holds), a read error, and running out of memory.
//
// No GL and no output of any kind: a plain record that one thread uses at a
// time.
class Bmp {
public:
    // A byte vector that a resize does not zero-fill.
    using Bytes = std::vector<std::uint8_t, uvsphere::detail::UninitialisedAllocator<std::uint8_t>>;

    // Read fileName, which must be a regular file; on failure the record is
    // empty and lastError says why. Running out of memory is a failure too.
    bool load(const char* fileName);

    // Reverse the order of `rows` rows of width * bytesPerPixel bytes, in place.
    static void flipRows(std::uint8_t* buffer, std::int32_t width, std::int32_t rows,
                         std::int32_t bytesPerPixel);

    std::int32_t width = 0;
    std::int32_t height = 0;  // always the magnitude: top-down files too
    std::int32_t bitCount = 0;
    std::int32_t dataSize = 0;  // bytes of packed pixel data
    // File byte order, the image in its first dataSize bytes; as long as the
    // stored rows with their pad bytes (RLE8: the image), zeros behind the image.
    Bytes pixels;
    Bytes pixelsRgb;  // dataSize bytes; B,G,R(,A) turned into R,G,B(,A)
    std::string lastError = "No error.";
};
