// Writes the fuzzers' seed corpus into the folder given on the command line:
// small valid files of every mode, depth and row order the reader knows, and
// tiny files that claim huge images.

#include <cstdio>
#include <string>
#include <vector>

#include "BmpBytes.h"

namespace {

ByteList rampRows(std::int32_t width, std::int32_t rows, std::int32_t bitCount) {
    const std::size_t rowLength =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) / 8;
    std::vector<ByteList> stored;
    for (std::int32_t row = 0; row < rows; ++row) {
        ByteList bytes(rowLength);
        for (std::size_t i = 0; i < rowLength; ++i) {
            bytes[i] = static_cast<std::uint8_t>(static_cast<std::size_t>(row) * 31 + i);
        }
        stored.push_back(bytes);
    }
    return paddedRows(stored);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    int failed = 0;
    const auto save = [&](const std::string& name, const ByteList& bytes) {
        if (writeFile(folder + "/" + name + ".bmp", bytes)) {
            ++written;
        } else {
            ++failed;
        }
    };

    // Uncompressed: every depth, padded and unpadded widths, both row orders.
    for (const std::int16_t bitCount : {8, 16, 24, 32}) {
        for (const std::int32_t width : {1, 2, 3, 4, 5}) {
            for (const std::int32_t height : {3, -3}) {
                BmpHeader header;
                header.width = width;
                header.height = height;
                header.bitCount = bitCount;
                if (bitCount == 8) {
                    header.dataOffset = 54 + 4 * 4;  // a small palette
                }
                save("rgb" + std::to_string(bitCount) + "_w" + std::to_string(width) +
                         (height < 0 ? "_topdown" : "_bottomup"),
                     makeBmp(header, rampRows(width, 3, bitCount)));
            }
        }
    }

    // Bit fields, 16 and 32 bits, with the masks of the common layouts.
    BmpHeader fields;
    fields.width = 3;
    fields.height = 2;
    fields.compression = 3;
    fields.bitCount = 16;
    fields.masks = {0xF800, 0x07E0, 0x001F, 0};
    save("bitfields16_565", makeBmp(fields, rampRows(3, 2, 16)));
    fields.masks = {0xF800, 0x07E0, 0x001F};  // three masks, then the pixels
    save("bitfields16_565_three_masks", makeBmp(fields, rampRows(3, 2, 16)));
    fields.height = -2;
    fields.headerSize = 56;
    fields.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    save("bitfields16_1555_topdown", makeBmp(fields, rampRows(3, 2, 16)));
    fields.height = 2;
    fields.bitCount = 32;
    fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    save("bitfields32_8888", makeBmp(fields, rampRows(3, 2, 32)));

    // RLE8: encoded and absolute runs, end of line, delta, end of bitmap.
    BmpHeader rle;
    rle.width = 6;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = 1;
    save("rle8_runs", makeBmp(rle, {0x03, 0x41, 0x00, 0x03, 0x42, 0x43, 0x44, 0x00, 0x00, 0x00,
                                    0x06, 0x45, 0x00, 0x01}));
    rle.width = 4;
    rle.height = 1;
    save("rle8_delta", makeBmp(rle, {0x02, 0x41, 0x00, 0x02, 0x05, 0x01, 0x02, 0x42, 0x00, 0x01}));
    rle.height = -2;
    save("rle8_topdown_unterminated", makeBmp(rle, {0x04, 0x10, 0x00, 0x04, 1, 2, 3, 4}));

    // Tiny RLE8 files claiming 2^25 pixels across or down, sizes that Mesa aborts on.
    save("rle8_claims_2p25_wide", rleFileClaiming(1 << 25, 1));
    save("rle8_claims_2p25_high", rleFileClaiming(1, 1 << 25));

    if (failed > 0) {
        std::fprintf(stderr, "could not write %d seed files in %s\n", failed, folder.c_str());
        return 1;
    }
    std::printf("%d seed files in %s\n", written, folder.c_str());
    return 0;
}
