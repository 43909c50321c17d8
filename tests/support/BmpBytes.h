#pragma once

// Builds the bytes of bitmap files for the reader's tests, the viewer's
// window tests, the fuzz seeds and the benchmarks: a 14-byte file header, the
// 40 bytes of fields that every information header of 40 bytes or more
// begins with, optional mask words, then the stored pixel data as given.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using ByteList = std::vector<std::uint8_t>;

struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: bottom-up; negative: top-down
    std::int16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;  // written right after the 40 bytes of fields
    std::uint32_t headerSize = 40;     // the information header's size field
    std::int64_t dataOffset = -1;      // -1: right after the header and masks
    std::uint32_t fileSizeField = 0;   // the reader must not care
};

inline void appendU16(ByteList& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendU32(ByteList& bytes, std::uint32_t value) {
    appendU16(bytes, value & 0xFFFF);
    appendU16(bytes, value >> 16);
}

inline ByteList makeBmp(const BmpHeader& header, const ByteList& storedData) {
    const std::uint32_t headersEnd = 54 + 4 * static_cast<std::uint32_t>(header.masks.size());
    const std::uint32_t dataOffset =
        header.dataOffset < 0 ? headersEnd : static_cast<std::uint32_t>(header.dataOffset);
    ByteList bytes = {'B', 'M'};
    appendU32(bytes, header.fileSizeField);
    appendU32(bytes, 0);  // reserved
    appendU32(bytes, dataOffset);
    appendU32(bytes, header.headerSize);
    appendU32(bytes, static_cast<std::uint32_t>(header.width));
    appendU32(bytes, static_cast<std::uint32_t>(header.height));
    appendU16(bytes, 1);  // planes
    appendU16(bytes, static_cast<std::uint16_t>(header.bitCount));
    appendU32(bytes, header.compression);
    appendU32(bytes, static_cast<std::uint32_t>(storedData.size()));
    for (int field = 0; field < 4; ++field) {
        appendU32(bytes, 0);  // resolutions and colour counts
    }
    for (const std::uint32_t mask : header.masks) {
        appendU32(bytes, mask);
    }
    if (bytes.size() < dataOffset) {
        bytes.resize(dataOffset, 0);  // a palette's worth of filler
    }
    bytes.insert(bytes.end(), storedData.begin(), storedData.end());
    return bytes;
}

// The header of an uncompressed image of this size and depth.
inline BmpHeader imageHeader(std::int32_t width, std::int32_t height, std::int16_t bitCount) {
    BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = bitCount;
    return header;
}

// `rows` rows of `rowLength` bytes whose values step on through the whole
// image, so that a byte out of place, or one from past the end, shows.
inline std::vector<ByteList> steppedRows(std::size_t rowLength, std::size_t rows) {
    std::vector<ByteList> stepped(rows, ByteList(rowLength));
    std::size_t next = 0;
    for (ByteList& row : stepped) {
        for (std::uint8_t& value : row) {
            value = static_cast<std::uint8_t>(next * 7 + next / 251);
            ++next;
        }
    }
    return stepped;
}

// Stored rows as the format keeps them: each row padded to a multiple of 4.
inline ByteList paddedRows(const std::vector<ByteList>& rows) {
    ByteList stored;
    for (const ByteList& row : rows) {
        stored.insert(stored.end(), row.begin(), row.end());
        stored.resize(stored.size() + (4 - row.size() % 4) % 4, 0);
    }
    return stored;
}

// A 56-byte RLE8 file whose header claims width x height pixels of 8 bits
// while its stream is a lone end-of-bitmap escape: a tiny file that asks for
// a huge image.
inline ByteList rleFileClaiming(std::int32_t width, std::int32_t height) {
    BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 8;
    header.compression = 1;
    ByteList bytes = makeBmp(header, {0x00, 0x01});
    for (std::size_t at = 34; at < 38; ++at) {
        bytes[at] = 0;  // no image size either
    }
    return bytes;
}

// False when the file cannot be written.
inline bool writeFile(const std::string& path, const ByteList& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
