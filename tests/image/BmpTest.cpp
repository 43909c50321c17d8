/*
 * Byte lists become scratch files, Bmp loads them, and the tests compare the sides, the depth, the
 * two pixel buffers and the message with values worked out by hand. The usual path is makeBmp for
 * the bytes, then loadBytes for a fresh record, then packedPixels and rgbPixels for the two forms
 * of the image. Files that must be refused stand in one table, refusals(), which a single test
 * walks. Tests of repeated loads and of unreadable paths call load themselves, because loadBytes
 * starts a new record each time. The tests at the end run the red-blue exchange and the row flip
 * on plain memory, without a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Bmp.h"
#include "BmpBytes.h"
#include "RedBlue.h"
#include "ScratchFile.h"

namespace {

// The prefix keeps these files apart from those of the texture and hostile-file tests, which pass
// prefixes of their own.
std::string scratchPath(const std::string& name) {
    return scratchFilePath("bmp_test_", name);
}

// The result of load is dropped, so callers judge the outcome by lastError, which reads "No
// error." after a success. The file is removed before the record is returned, which lets one test
// load many fixtures under the same default name.
Bmp loadBytes(const ByteList& bytes, const std::string& name = "fixture") {
    const std::string path = scratchPath(name);
    writeFile(path, bytes);
    Bmp image;
    image.load(path.c_str());
    std::remove(path.c_str());
    return image;
}

// The buffer can be longer than the image, because the room of the pad bytes stays behind the
// packed rows: a 2 x 2 image at 24 bits has 16 bytes in pixels, of which the first 12 count. After
// a refused load dataSize is 0 and the result is an empty list.
ByteList packedPixels(const Bmp& image) {
    return ByteList(image.pixels.begin(), image.pixels.begin() + image.dataSize);
}

// Takes the whole buffer without a cut at dataSize, so a pixelsRgb of the wrong length fails the
// comparison too.
ByteList rgbPixels(const Bmp& image) {
    return ByteList(image.pixelsRgb.begin(), image.pixelsRgb.end());
}

// Works on its own copy, so the caller's list stays whole. The size must not exceed that of the
// file, or resize would append zero bytes instead of cutting.
ByteList truncated(ByteList file, std::size_t size) {
    file.resize(size);
    return file;
}

// Leaves lastError to the caller, since an empty record can be a new one with "No error." or a
// refused one with its reason.
void expectEmpty(const Bmp& image) {
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.bitCount, 0);
    EXPECT_EQ(image.dataSize, 0);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(image.pixelsRgb.empty());
}

// The 2 x 2, 24-bit, bottom-up file: bottom row blue, green; top row red, white.
const ByteList kTwoByTwo = {
    0x42, 0x4D, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,                          // bottom row
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,                          // top row
};
// The top row comes first and the pad bytes are gone, but the pixels keep the file's order of
// blue, green, red: the red pixel is 00 00 FF.
const ByteList kTwoByTwoPacked = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00};
// The same rows with bytes 0 and 2 of each pixel exchanged, so red is FF 00 00 while white and
// green look as before.
const ByteList kTwoByTwoRgb = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                               0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};

TEST(BmpLoad, NewRecordIsEmpty) {
    const Bmp image;
    expectEmpty(image);
    EXPECT_EQ(image.lastError, "No error.");
}

TEST(BmpLoad, TwoByTwoBottomUpIsFlippedAndExchanged) {
    // Guards the hand-written list: 54 header bytes and two rows of 6 pixel bytes and 2 pad bytes
    // give 54 + 2 x 8 = 70. The cuts and offsets used with this list further down, such as 67, 70
    // and 71, rest on that size.
    ASSERT_EQ(kTwoByTwo.size(), 70U);
    const Bmp image = loadBytes(kTwoByTwo);
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bitCount, 24);
    // Pad bytes are not counted: 2 x 2 pixels of 3 bytes.
    EXPECT_EQ(image.dataSize, 12);
    EXPECT_EQ(image.pixels.size(), 16U);  // the stored rows with their pad bytes
    EXPECT_EQ(packedPixels(image), kTwoByTwoPacked);
    EXPECT_EQ(rgbPixels(image), kTwoByTwoRgb);
}

// The rows are stored in the opposite order to kTwoByTwo and the height is negative, so a reader
// that flipped regardless of the sign would put the blue row on top.
TEST(BmpLoad, TopDownGivesTheSameImage) {
    BmpHeader header;
    header.width = 2;
    header.height = -2;
    const Bmp image = loadBytes(makeBmp(
        header,
        paddedRows({{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00}})));
    EXPECT_EQ(image.lastError, "No error.");
    // The sign only tells the row order; the record holds the plain number of rows.
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(packedPixels(image), kTwoByTwoPacked);
    EXPECT_EQ(rgbPixels(image), kTwoByTwoRgb);
}

// Three pixels take 4 stored bytes a row, so compaction must drop one pad byte per row to reach 6
// bytes. The second stored row is the top one and comes first. With one byte per pixel there is
// nothing to exchange, and both buffers hold the same bytes.
TEST(BmpLoad, EightBitRowsAreCompactedFlippedAndNeverExchanged) {
    BmpHeader header;
    header.width = 3;
    header.height = 2;
    header.bitCount = 8;
    header.dataOffset = 54 + 256 * 4;  // a palette the reader must skip, not read
    const Bmp image = loadBytes(makeBmp(header, paddedRows({{1, 2, 3}, {4, 5, 6}})));
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(image.dataSize, 6);
    EXPECT_EQ(packedPixels(image), (ByteList{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(rgbPixels(image), (ByteList{4, 5, 6, 1, 2, 3}));
}

// Rows of 8 bytes need no padding and the negative height needs no flip, which leaves the exchange
// as the only change: 10 11 12 13 becomes 12 11 10 13, with the fourth byte kept in its place.
TEST(BmpLoad, ThirtyTwoBitExchangesBytesZeroAndTwoOnly) {
    BmpHeader header;
    header.width = 2;
    header.height = -2;
    header.bitCount = 32;
    const Bmp image = loadBytes(makeBmp(header, {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23,  //
                                                 0x30, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42, 0x43}));
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(image.dataSize, 16);
    EXPECT_EQ(rgbPixels(image), (ByteList{0x12, 0x11, 0x10, 0x13, 0x22, 0x21, 0x20, 0x23,  //
                                          0x32, 0x31, 0x30, 0x33, 0x42, 0x41, 0x40, 0x43}));
}

TEST(BmpLoad, ExchangeSwapsBytesZeroAndTwoOfEveryPixelAtEveryWidth) {
    // Widths from one pixel to past several 16-pixel groups, so that every
    // split between whole groups and single pixels is met.
    for (const std::int16_t bitCount : {24, 32}) {
        for (std::int32_t width = 1; width <= 70; ++width) {
            SCOPED_TRACE("bitCount " + std::to_string(bitCount) + ", width " +
                         std::to_string(width));
            // Exact for these depths, both multiples of 8. At 24 bits the length also runs through
            // every remainder modulo 4, so rows with 0 to 3 pad bytes are all met.
            const std::int32_t rowLength = width * bitCount / 8;
            std::vector<ByteList> rows(3, ByteList(static_cast<std::size_t>(rowLength)));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (std::size_t i = 0; i < rows[r].size(); ++i) {
                    // Bytes 0 and 2 of a pixel differ by 14 modulo 256, so a pixel that was left
                    // out of the exchange can't pass for one that was turned. The step of 89 sets
                    // the three rows apart.
                    rows[r][i] = static_cast<std::uint8_t>(r * 89 + i * 7 + 1);
                }
            }
            BmpHeader header;
            header.width = width;
            header.height = 3;
            header.bitCount = bitCount;
            const Bmp image = loadBytes(makeBmp(header, paddedRows(rows)));
            ASSERT_EQ(image.lastError, "No error.");
            ByteList expected;
            // The height is positive, so the last stored row is the top of the image and has to be
            // expected first.
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                expected.insert(expected.end(), row->begin(), row->end());
            }
            // This comparison must come before the loop below, which turns the expected bytes in
            // place: pixels keeps the file's byte order and only pixelsRgb is exchanged.
            ASSERT_EQ(packedPixels(image), expected);
            const std::size_t step = static_cast<std::size_t>(bitCount / 8);
            for (std::size_t at = 0; at < expected.size(); at += step) {
                std::swap(expected[at], expected[at + 2]);
            }
            EXPECT_EQ(rgbPixels(image), expected);
        }
    }
}

TEST(BmpLoad, ImagesOfManyReadBlocksKeepEveryRowInItsPlace) {
    // Big images come in a block of rows at a time (256 KB where one read
    // scatters rows, 2 MB where it cannot); these make several blocks of one
    // size or of both, the last one partly full, with and without pad bytes.
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;  // negative: top-down
        std::int16_t bitCount;
    };
    // The sizes are chosen against the two block sizes. A row of 4096 pixels at 24 bits is 12288
    // bytes, so 50 rows make 614,400 bytes, more than two blocks of 256 KB, and 400 rows make
    // 4,915,200, more than two of 2 MB. Rows of 90000 pixels (270,000 bytes) and 700000 pixels
    // (2,100,000 bytes) each exceed one block of the smaller and the larger size. The narrow
    // images are small in bytes, 4400 for 4 x 1100, and are here for their number of rows.
    const Case cases[] = {
        {"wide 24-bit rows, bottom-up", 4096, 50, 24},
        {"wide 24-bit rows, top-down", 4096, -50, 24},
        {"wide padded 24-bit rows, bottom-up", 4097, 50, 24},
        {"wide padded 24-bit rows, top-down", 4097, -50, 24},
        {"many narrow 8-bit rows, bottom-up", 4, 1100, 8},
        {"many narrow 8-bit rows, top-down", 4, -1100, 8},
        {"many narrow padded 8-bit rows, bottom-up", 5, 1100, 8},
        {"rows wider than a read block, padded, bottom-up", 90001, 3, 24},
        {"rows wider than a read block, top-down", 90000, -2, 24},
        {"many wide 24-bit rows, bottom-up", 4096, 400, 24},
        {"many wide 24-bit rows, top-down", 4096, -400, 24},
        {"rows wider than a large read block, bottom-up", 700000, 3, 24},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::size_t rowCount = static_cast<std::size_t>(std::abs(test.height));
        // The product is taken in std::size_t and divided last, so it is a whole number of bytes
        // for the depths of 8 and 24 bits used here.
        const std::size_t rowLength = static_cast<std::size_t>(test.width) * test.bitCount / 8;
        // Each row starts with its own number, so no two rows look alike.
        std::vector<ByteList> rows(rowCount, ByteList(rowLength));
        for (std::size_t r = 0; r < rowCount; ++r) {
            for (std::size_t i = 0; i < rowLength; ++i) {
                // The first two bytes are the low and the high byte of the row number: row 1099,
                // 0x44B, starts with 4B 04. One byte would not do, as rows 0 and 256 would then
                // start alike. The shortest row has 4 bytes, so both always fit.
                rows[r][i] = static_cast<std::uint8_t>(i < 2 ? r >> (8 * i) : r * 31 + i * 7);
            }
        }
        BmpHeader header;
        header.width = test.width;
        header.height = test.height;
        header.bitCount = test.bitCount;
        // Leaves room for a palette of 1024 bytes before the 8-bit pixels, so those rows start at
        // byte 1078 instead of 54.
        header.dataOffset = 54 + (test.bitCount == 8 ? 256 * 4 : 0);
        const Bmp image = loadBytes(makeBmp(header, paddedRows(rows)));
        ASSERT_EQ(image.lastError, "No error.");
        ByteList expected;
        for (std::size_t r = 0; r < rowCount; ++r) {
            // Picks the stored row that belongs at row r of the image. In a bottom-up file of 50
            // rows image row 0 is stored row 49; in a top-down file the two numbers are the same.
            const ByteList& row = rows[test.height > 0 ? rowCount - 1 - r : r];
            expected.insert(expected.end(), row.begin(), row.end());
        }
        ASSERT_EQ(packedPixels(image), expected);
        if (test.bitCount == 24) {
            for (std::size_t at = 0; at < expected.size(); at += 3) {
                std::swap(expected[at], expected[at + 2]);
            }
        }
        EXPECT_EQ(rgbPixels(image), expected);
    }
}

// Each row is stored in 8 bytes and kept in 6. The masks are checked but do not convert anything:
// the 16-bit pixels reach pixelsRgb with their bytes as stored.
TEST(BmpLoad, SixteenBitBitFieldsCompactLikeUncompressed) {
    BmpHeader header;
    header.width = 3;  // L = 6, two pad bytes per row
    header.height = 2;
    header.bitCount = 16;
    header.compression = 3;
    header.masks = {0xF800, 0x07E0, 0x001F, 0};  // 5, 6, 5 and 0 set bits
    const Bmp image =
        loadBytes(makeBmp(header, paddedRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})));
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(image.dataSize, 12);
    EXPECT_EQ(packedPixels(image), (ByteList{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rgbPixels(image), packedPixels(image));
}

TEST(BmpLoad, BitFieldMasksOnlyHaveTheirSetBitsCounted) {
    BmpHeader header;
    header.width = 1;
    header.height = 1;
    header.bitCount = 32;
    header.compression = 3;
    header.masks = {0x80402010, 0x08040201, 0, 0};  // 4 scattered bits each, zero masks
    // The masks do not choose the channels either. Although they are scattered or zero, bytes 0
    // and 2 are exchanged as in any 32-bit image, and 1 2 3 4 becomes 3 2 1 4.
    EXPECT_TRUE(loadBytes(makeBmp(header, {1, 2, 3, 4})).pixelsRgb == (Bmp::Bytes{3, 2, 1, 4}));
    // Eight set bits is the most a mask may have, wherever they stand and even where two masks
    // overlap; nine are refused, as the table of refusals shows.
    header.masks = {0x11111111, 0xFF, 0xFF00, 0xFF0000};  // 8 non-contiguous bits pass
    EXPECT_EQ(loadBytes(makeBmp(header, {1, 2, 3, 4})).lastError, "No error.");
}

TEST(BmpLoad, AnAlphaMaskIsCountedOnlyInHeadersThatCarryOne) {
    // A 40- or 52-byte header has three masks, and the word behind them is
    // the first pixels (or a palette), whatever bits it has; headers of 56
    // bytes and more hold a fourth, alpha mask.
    const auto bitFields = [](std::uint32_t headerSize, std::vector<std::uint32_t> masks,
                              std::int32_t width, const ByteList& stored) {
        BmpHeader header;
        header.width = width;
        header.height = 1;
        header.bitCount = 16;
        header.compression = 3;
        header.headerSize = headerSize;
        header.masks = std::move(masks);
        return makeBmp(header, stored);
    };
    const std::vector<std::uint32_t> rgb565 = {0xF800, 0x07E0, 0x001F};
    // The fourth word has nine set bits, bits 8 to 16, one more than a mask may have. It brings a
    // refusal only if the reader really counts it.
    const std::vector<std::uint32_t> nineBitAlpha = {0xF800, 0x07E0, 0x001F, 0x1FF00};
    const std::vector<std::uint32_t> eightBitAlpha = {0xF800, 0x07E0, 0x001F, 0xFF0000};
    // Read by mistake as a fourth mask, these bytes would have too many bits and the file would be
    // refused, so loading them shows that the word was left alone.
    const ByteList busyPixels = {0xFF, 0xFF, 0xFF, 0x00};  // two pixels, 24 bits set
    const ByteList twoBytes = {0x34, 0x12};                // one pixel, its row's pad left out
    // The masks begin at byte 54, so three of them end at 66 and four at 70. Files cut to 65 and
    // 69 bytes therefore lose one byte of their last mask, while the 68-byte file is complete with
    // three masks and one 2-byte pixel, though too short for a fourth mask.
    const struct {
        const char* name;
        ByteList file;
        const char* message;
        ByteList pixels;
    } cases[] = {
        {"40 bytes, busy pixels behind three masks", bitFields(40, rgb565, 2, busyPixels),
         "No error.", busyPixels},
        {"52 bytes, busy pixels behind its masks", bitFields(52, rgb565, 2, busyPixels),
         "No error.", busyPixels},
        {"40 bytes, a 68-byte file", bitFields(40, rgb565, 1, twoBytes), "No error.", twoBytes},
        {"40 bytes, the third mask cut short",
         truncated(bitFields(40, rgb565, 1, twoBytes), 65),
         "The file is too short for its bit-field masks.",
         {}},
        {"56 bytes, a 9-bit alpha mask",
         bitFields(56, nineBitAlpha, 2, busyPixels),
         "Unsupported BI_BITFILEDS mode.",
         {}},
        {"124 bytes, a 9-bit alpha mask",
         bitFields(124, nineBitAlpha, 2, busyPixels),
         "Unsupported BI_BITFILEDS mode.",
         {}},
        {"124 bytes, an 8-bit alpha mask", bitFields(124, eightBitAlpha, 2, busyPixels),
         "No error.", busyPixels},
        {"56 bytes, the alpha mask cut short",
         truncated(bitFields(56, eightBitAlpha, 1, {}), 69),
         "The file is too short for its bit-field masks.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bmp image = loadBytes(c.file);
        EXPECT_EQ(image.lastError, c.message);
        // For a refused file the expected list is empty, which matches because a refusal leaves
        // dataSize at 0.
        EXPECT_EQ(packedPixels(image), c.pixels);
    }
}

TEST(BmpLoad, RleStreamsDecodeIntoPackedRows) {
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        ByteList stream;
        ByteList pixels;
    };
    // In the first stream 03 41 gives three bytes of 41, 00 03 copies 42 43 44 and skips a pad
    // byte, 00 00 ends the line without output, and 06 45 fills the second row; the bottom-up flip
    // then puts the row of 45 on top. In the second, 00 02 takes its two operands 05 01 with it
    // and writes nothing, so 42 follows directly on 41. A run that is too long is clipped: after
    // 02 41, the run 05 42 gives only one byte to an image 3 wide.
    const Case cases[] = {
        {"runs, absolute run and end of line",
         6,
         2,
         {0x03, 0x41, 0x00, 0x03, 0x42, 0x43, 0x44, 0x00, 0x00, 0x00, 0x06, 0x45, 0x00, 0x01},
         {0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x41, 0x41, 0x41, 0x42, 0x43, 0x44}},
        {"a delta moves nothing",
         4,
         1,
         {0x02, 0x41, 0x00, 0x02, 0x05, 0x01, 0x02, 0x42, 0x00, 0x01},
         {0x41, 0x41, 0x42, 0x42}},
        {"top-down rows stay as decoded",
         2,
         -2,
         {0x02, 0x07, 0x02, 0x09, 0x00, 0x01},
         {0x07, 0x07, 0x09, 0x09}},
        {"one pair gives the longest run", 255, 1, {0xFF, 0x41}, ByteList(255, 0x41)},
        // Damaged streams stop where they break; what was decoded is kept and
        // the rest of the image is zero.
        {"no end of bitmap", 4, 1, {0x02, 0x41}, {0x41, 0x41, 0x00, 0x00}},
        {"odd trailing byte", 3, 1, {0x01, 0x41, 0x05}, {0x41, 0x00, 0x00}},
        {"run past the image", 3, 1, {0x02, 0x41, 0x05, 0x42, 0x02, 0x43}, {0x41, 0x41, 0x42}},
        {"absolute run past the image", 2, 1, {0x00, 0x03, 0x01, 0x02, 0x03, 0x00}, {0x01, 0x02}},
        {"absolute run past the stream", 4, 1, {0x00, 0x04, 0x01, 0x02}, {0x01, 0x02, 0x00, 0x00}},
        {"delta cut short", 2, 1, {0x01, 0x41, 0x00, 0x02, 0x05}, {0x41, 0x00}},
        {"absolute run without its pad byte",
         3,
         1,
         {0x00, 0x03, 0x01, 0x02, 0x03},
         {0x01, 0x02, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpHeader header;
        header.width = c.width;
        header.height = c.height;
        header.bitCount = 8;
        header.compression = 1;
        const Bmp image = loadBytes(makeBmp(header, c.stream));
        EXPECT_EQ(image.lastError, "No error.");
        EXPECT_EQ(image.pixels.size(), c.pixels.size());  // exactly dataSize in RLE8
        EXPECT_EQ(packedPixels(image), c.pixels);
        EXPECT_EQ(rgbPixels(image), c.pixels);
    }
}

// An image without rows needs no stored bytes, so the missing pixel data is no reason for a
// refusal in either mode. The width is kept as the header gave it.
TEST(BmpLoad, HeightZeroLoadsAnEmptyImage) {
    BmpHeader header;
    header.width = 5;
    header.height = 0;
    for (const std::uint32_t compression : {0U, 1U}) {
        header.compression = compression;
        const Bmp image = loadBytes(makeBmp(header, {}));
        EXPECT_EQ(image.lastError, "No error.") << "mode " << compression;
        EXPECT_EQ(image.dataSize, 0);
        EXPECT_EQ(image.width, 5);
        EXPECT_TRUE(image.pixelsRgb.empty());
    }
}

TEST(BmpLoad, ZeroWidthLoadsWithoutVisitingItsRows) {
    // Found by the fuzzer: two billion empty rows used to be flipped one by
    // one, and an RLE8 run into an image of no bytes wrote through a null buffer.
    BmpHeader header;
    header.width = 0;
    header.bitCount = 8;
    // -INT32_MAX is the lowest height that can be used, because its sign can still be turned
    // within 32 bits; INT32_MIN is refused, as the table of refusals shows.
    for (const std::int32_t height : {INT32_MAX, -INT32_MAX}) {
        for (const std::uint32_t compression : {0U, 1U}) {
            header.height = height;
            header.compression = compression;
            // In mode 1 these bytes are a run of two and an absolute run of three, each with
            // output to give to an image that has room for none. In mode 0 they are merely bytes
            // behind the last row.
            const Bmp image = loadBytes(makeBmp(header, {0x02, 0x41, 0x00, 0x03, 1, 2, 3, 0}));
            EXPECT_EQ(image.lastError, "No error.");
            EXPECT_EQ(image.height, INT32_MAX);
            EXPECT_EQ(image.dataSize, 0);
            EXPECT_TRUE(image.pixelsRgb.empty());
        }
    }
}

TEST(BmpLoad, HeaderSizeFieldsAndTrailingBytesChangeNothing) {
    // Bytes behind the last stored row are not even read.
    BmpHeader header;
    header.width = 2;
    header.height = 2;
    // A claim of 4 GB for a file of 73 bytes: the field must have no say in whether the file is
    // long enough.
    header.fileSizeField = 0xFFFFFFFF;
    ByteList stored =
        paddedRows({{0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00}, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}});
    stored.insert(stored.end(), {0xAA, 0xBB, 0xCC});
    const Bmp image = loadBytes(makeBmp(header, stored));
    // Two stored rows of 8 bytes; the three extra bytes would make it 19.
    EXPECT_EQ(image.pixels.size(), 16U);
    EXPECT_EQ(packedPixels(image), kTwoByTwoPacked);
    EXPECT_EQ(rgbPixels(image), kTwoByTwoRgb);
}

TEST(BmpLoad, LastRowNeedsNoPadBytes) {
    ByteList file = kTwoByTwo;
    // Leaves 68 bytes: 54 of header, a full row of 8 and a last row of just its 6 pixel bytes.
    // This is the shortest file accepted for the image; at 67 bytes a pixel byte is missing and
    // the file is refused.
    file.resize(file.size() - 2);
    const Bmp image = loadBytes(file);
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(rgbPixels(image), kTwoByTwoRgb);
}

TEST(BmpLoad, ShortHeaderIsEnoughWithoutBitFields) {
    // 58 bytes: the mask words would lie past the end, and only mode 3 needs them.
    BmpHeader header;
    header.width = 1;
    header.height = 1;
    header.bitCount = 8;
    const ByteList file = makeBmp(header, {0x7F, 0, 0, 0});
    // 54 header bytes and one stored row of 4. Three masks would end at byte 66, so a reader that
    // looked for them in every mode would refuse this file.
    ASSERT_EQ(file.size(), 58U);
    const Bmp image = loadBytes(file);
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(rgbPixels(image), ByteList{0x7F});
}

TEST(BmpLoad, OddDepthsKeepTheirByteArithmetic) {
    // 12 bits, 3 wide: L = 4 bytes (36 bits, the rest dropped), dataSize 9 of
    // 72 bits; the flip moves rows of width * 1 byte.
    BmpHeader header;
    header.width = 3;
    header.height = 2;
    header.bitCount = 12;
    const Bmp image = loadBytes(makeBmp(header, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(image.dataSize, 9);
    // The stored rows of 4 bytes have no padding, so the first nine bytes start out as 1 to 9. A
    // pixel counts as 12 / 8 = 1 whole byte in the flip, which exchanges 1 2 3 with 4 5 6 and
    // never reaches 7 8 9.
    EXPECT_EQ(packedPixels(image), (ByteList{4, 5, 6, 1, 2, 3, 7, 8, 9}));
    EXPECT_EQ(rgbPixels(image), packedPixels(image));
}

// A file that must not load, with the exact text expected in lastError; the name only labels the
// case in a failure.
struct Refusal {
    const char* name;
    ByteList file;
    const char* message;
};

// Relies on BmpHeader starting out as an uncompressed 24-bit header. Callers with another depth or
// mode change those fields afterwards.
BmpHeader header24(std::int32_t width, std::int32_t height) {
    BmpHeader header;
    header.width = width;
    header.height = height;
    return header;
}

// Overwrites bytes without making the file longer, so the offset and the new bytes together must
// stay within it. The original list is untouched, as the file is passed by value.
ByteList withBytes(ByteList file, std::size_t offset, const ByteList& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
}

// A 2 x 2, 8-bit OS/2 bitmap: its 12-byte header has 16-bit sides, planes
// and bits per pixel, and its 256 three-byte palette entries, which begin
// with `palette`, follow it from byte 26, where a Windows header has its
// bit count and compression.
ByteList os2Bitmap(ByteList palette) {
    // Fills the palette up to 768 bytes with zeros. Its third and fourth bytes land on bytes 28
    // and 29, where a Windows header has its bit count: the grey palette gives 00 01, or 256, the
    // red one FF 00, or 255, and the black one 0, which is why that file is expected to fail as an
    // unsupported format instead.
    palette.resize(std::size_t{256} * 3, 0);
    ByteList bytes = {'B', 'M'};
    appendU32(bytes, 0);  // file size
    appendU32(bytes, 0);  // reserved
    // Where the pixels start: 14 bytes of file header, 12 of bitmap header and 768 of palette make
    // 794.
    appendU32(bytes, 26 + static_cast<std::uint32_t>(palette.size()));
    appendU32(bytes, 12);
    for (const std::uint32_t field : {2, 2, 1, 8}) {  // width, height, planes, bits
        appendU16(bytes, field);
    }
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.resize(bytes.size() + 8, 0);  // two rows of two pixels and their pad bytes
    return bytes;
}

// Each entry is meant to fail at one check, so its message also fixes the order of the checks: a
// file of 10 bytes with a bad magic is refused for the magic and not for its length. When a check
// is added or moved, entries that break two rules at once may change their message.
std::vector<Refusal> refusals() {
    BmpHeader fourBit = header24(2, 2);
    fourBit.bitCount = 4;
    BmpHeader oneBit = fourBit;
    oneBit.bitCount = 1;
    BmpHeader rle4 = header24(2, 2);
    rle4.compression = 2;
    BmpHeader nineBitMask = header24(1, 1);
    nineBitMask.compression = 3;
    nineBitMask.bitCount = 16;
    nineBitMask.masks = {0xF800, 0x07E0, 0x1FF, 0};
    // No masks are set, so the file ends at byte 58, after 4 pixel bytes, and cannot hold three
    // masks, which would reach byte 66.
    BmpHeader bitFieldsNoMasks = header24(1, 1);
    bitFieldsNoMasks.compression = 3;
    // Sizes are limited in bytes, 2^31 - 1 of them: an image of more bits
    // than that fits, and a short file is then refused for its rows.
    const auto sized = [](std::int32_t width, std::int32_t height, std::int16_t bitCount) {
        // Sixteen stored bytes are too few for any of the sizes given, so one within the limit
        // ends at the later check. 1 x (2^31 - 1) at 8 bits is just allowed and then found short,
        // while 2 x 2^30 is one byte over and too large. 20000 x 20000 at 24 bits is 1.2 billion
        // bytes and fits, although its bits would not.
        return makeBmp(imageHeader(width, height, bitCount), ByteList(16, 0));
    };
    // A row has 29 x 9 = 261 bits, stored in 32 bytes, and the whole image has 29 x 8 x 9 / 8 =
    // 261 bytes. The 256 bytes of its eight rows are five short, so counting the rows alone would
    // not be enough.
    BmpHeader nineBits = header24(29, 8);  // P = 0, yet dataSize 261 > 8 rows of 32
    nineBits.bitCount = 9;
    // A width of 256 against a stream of three bytes, which has one whole pair: FF 41 gives 255
    // bytes and the single byte behind it gives nothing, so the image is one byte out of reach.
    BmpHeader rle8 = header24(256, 1);
    rle8.bitCount = 8;
    rle8.compression = 1;
    BmpHeader rle8Small = header24(3, 1);
    rle8Small.bitCount = 8;
    rle8Small.compression = 1;

    // The file that the entries below damage at one place each: byte 0 or 1 for the magic, 10 for
    // the data offset, 28 for the bit count and 30 for the compression. An offset of 70 is the end
    // of the file and still a valid place, but with no rows behind it; 71 lies outside.
    const ByteList valid = kTwoByTwo;
    return {
        {"bad first magic byte", withBytes(valid, 0, {'X'}), "Magic ID is invalid."},
        {"bad second magic byte", withBytes(valid, 1, {'X'}), "Magic ID is invalid."},
        {"four bits", makeBmp(fourBit, ByteList(8, 0)), "Unsupported format."},
        {"one bit", makeBmp(oneBit, ByteList(8, 0)), "Unsupported format."},
        {"negative bit count", withBytes(valid, 28, {0x00, 0x80}), "Unsupported format."},
        {"compression 2", makeBmp(rle4, ByteList(16, 0)), "Unsupported compression mode."},
        {"compression 4", withBytes(valid, 30, {4}), "Unsupported compression mode."},
        {"a mask with nine bits", makeBmp(nineBitMask, {0, 0, 0, 0}),
         "Unsupported BI_BITFILEDS mode."},
        // The format's refusals come first wherever the file has their bytes.
        // Its palette lies where the bit count and the compression would be.
        {"OS/2 header, grey palette", os2Bitmap({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}),
         "The file has a 12-byte OS/2 bitmap header, which is not supported."},
        {"OS/2 header, palette of red and black",
         os2Bitmap({0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "The file has a 12-byte OS/2 bitmap header, which is not supported."},
        {"OS/2 header, black palette", os2Bitmap({}), "Unsupported format."},
        {"bad magic in a 10-byte file", {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0}, "Magic ID is invalid."},
        {"bad bit count in a 30-byte file", truncated(makeBmp(fourBit, {}), 30),
         "Unsupported format."},
        {"bad mode in a 40-byte file", truncated(makeBmp(rle4, {}), 40),
         "Unsupported compression mode."},
        {"empty file", {}, "The file is too short for a BMP header."},
        {"magic only", {'B', 'M'}, "The file is too short for a BMP header."},
        {"no bit count", truncated(valid, 29), "The file is too short for a BMP header."},
        {"no compression", truncated(valid, 33), "The file is too short for a BMP header."},
        {"53 bytes", truncated(valid, 53), "The file is too short for a BMP header."},
        {"bit fields without masks", makeBmp(bitFieldsNoMasks, {1, 2, 3, 0}),
         "The file is too short for its bit-field masks."},
        {"negative width", makeBmp(header24(-2, 2), ByteList(16, 0)),
         "The image width is negative."},
        {"lowest height", makeBmp(header24(2, INT32_MIN), ByteList(16, 0)),
         "The image height is out of range."},
        {"a row of 2^31 - 1 bytes and more, no rows", sized(INT32_MAX, 0, 24),
         "The image is too large."},
        {"an image of 2^31 bytes", sized(2, 1 << 30, 8), "The image is too large."},
        {"20000 x 40000 at 24 bits", sized(20000, 40000, 24), "The image is too large."},
        {"an image of 2^31 - 1 bytes", sized(1, INT32_MAX, 8),
         "The pixel data is shorter than the image."},
        {"a row of 2^31 bits", sized(1 << 26, 1, 32), "The pixel data is shorter than the image."},
        {"8192 x 8192 at 32 bits", sized(8192, 8192, 32),
         "The pixel data is shorter than the image."},
        {"16384 x 8192 at 24 bits", sized(16384, 8192, 24),
         "The pixel data is shorter than the image."},
        {"20000 x 20000 at 24 bits", sized(20000, 20000, 24),
         "The pixel data is shorter than the image."},
        {"data offset past the end", withBytes(valid, 10, {71, 0, 0, 0}),
         "The pixel data offset lies outside the file."},
        {"data offset at UINT32_MAX", withBytes(valid, 10, {0xFF, 0xFF, 0xFF, 0xFF}),
         "The pixel data offset lies outside the file."},
        {"last row one byte short", truncated(valid, 67),
         "The pixel data is shorter than the image."},
        {"no rows at all", truncated(valid, 54), "The pixel data is shorter than the image."},
        {"data offset at the end", withBytes(valid, 10, {70, 0, 0, 0}),
         "The pixel data is shorter than the image."},
        {"odd depth longer than its rows", makeBmp(nineBits, ByteList(std::size_t{8} * 32, 0)),
         "The pixel data is shorter than the image."},
        // No RLE8 pair gives more than 255 bytes.
        {"RLE8 image one byte more than its stream can give", makeBmp(rle8, {0xFF, 0x41, 0x00}),
         "The pixel data is shorter than the image."},
        {"RLE8 image without a stream", makeBmp(rle8Small, {}),
         "The pixel data is shorter than the image."},
    };
}

TEST(BmpLoad, RefusedFilesLeaveAnEmptyRecord) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.name);
        const Bmp image = loadBytes(refusal.file);
        EXPECT_EQ(image.lastError, refusal.message);
        // The sides and the depth must be gone as well as the pixels, even when the refusal came
        // after the header had been read.
        expectEmpty(image);
    }
}

TEST(BmpLoad, UnreadablePathsAreRefused) {
    Bmp image;
    // No test writes a file of this name, so there is nothing to open.
    EXPECT_FALSE(image.load(scratchPath("never_written").c_str()));
    EXPECT_EQ(image.lastError, "Failed to open a BMP file to read.");
    // A null path is refused like a missing file, with the same message.
    EXPECT_FALSE(image.load(nullptr));
    EXPECT_EQ(image.lastError, "Failed to open a BMP file to read.");
    expectEmpty(image);
}

TEST(BmpLoad, SecondLoadDiscardsTheFirst) {
    const std::string good = scratchPath("good");
    const std::string bad = scratchPath("bad");
    const std::string small = scratchPath("small");
    writeFile(good, kTwoByTwo);
    writeFile(bad, withBytes(kTwoByTwo, 0, {'X'}));
    BmpHeader oneByOne = header24(1, 1);
    oneByOne.bitCount = 8;
    writeFile(small, makeBmp(oneByOne, {9, 0, 0, 0}));

    // One record goes through all the loads, and the order matters: success, failure, success,
    // then a smaller success. Each step checks that nothing of the step before shows through.
    Bmp image;
    ASSERT_TRUE(image.load(good.c_str()));
    EXPECT_FALSE(image.load(bad.c_str()));  // failure after success: empty
    EXPECT_EQ(image.lastError, "Magic ID is invalid.");
    expectEmpty(image);

    EXPECT_TRUE(image.load(good.c_str()));  // success after failure: message cleared
    EXPECT_EQ(image.lastError, "No error.");
    EXPECT_EQ(rgbPixels(image), kTwoByTwoRgb);

    EXPECT_TRUE(image.load(small.c_str()));  // success after success: nothing of the first
    EXPECT_EQ(image.bitCount, 8);
    EXPECT_EQ(image.dataSize, 1);
    // One pixel and its three pad bytes. A buffer left over from the 2 x 2 image would still have
    // 16.
    EXPECT_EQ(image.pixels.size(), 4U);
    EXPECT_EQ(rgbPixels(image), ByteList{9});
    for (const std::string& path : {good, bad, small}) {
        std::remove(path.c_str());
    }
}

TEST(BmpRedBlue, EveryExchangeTurnsEveryPixelAndWritesNothingPastTheEnd) {
    // Lengths from no pixel to past several 16-byte steps, from an even and an
    // odd start, so that every split between whole steps and single pixels is met.
    ByteList source(3 * 80 + 1);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // As in the width test, bytes 0 and 2 of a pixel differ by 14 modulo 256, so a missed
        // exchange is visible from either start.
        source[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    std::vector<RedBlueVersion> versions = redBlueVersions();
    // The plain version has to be in the list, and first; the others are held to the same expected
    // bytes as it is.
    ASSERT_EQ(std::string(versions.front().name), "plain");
    // Adds the function that callers use, so that it is tested even if it is not one of the listed
    // versions.
    versions.push_back({"chosen", exchangeRedBlue24});
    constexpr std::uint8_t kUntouched = 0xA5;
    for (const RedBlueVersion& version : versions) {
        // Only the source is shifted, by one byte at most. The longest case reads 1 + 3 x 80 = 241
        // bytes, which is the whole of source.
        for (std::size_t start = 0; start < 2; ++start) {
            for (std::size_t pixels = 0; pixels <= 80; ++pixels) {
                SCOPED_TRACE(std::string(version.name) + ", start " + std::to_string(start) + ", " +
                             std::to_string(pixels) + " pixels");
                const std::size_t length = 3 * pixels;
                ByteList expected(source.begin() + start, source.begin() + start + length);
                for (std::size_t at = 0; at < length; at += 3) {
                    std::swap(expected[at], expected[at + 2]);
                }
                // Sixteen marked bytes behind the pixels must come back unchanged, so a 16-byte
                // step that ran past the end shows up as a difference. With no pixels, these are
                // the only bytes compared.
                expected.resize(length + 16, kUntouched);
                ByteList turned(length + 16, kUntouched);
                version.exchange(source.data() + start, turned.data(), length);
                ASSERT_EQ(turned, expected);
            }
        }
    }
}

TEST(BmpFlipRows, ReversesRowsAndKeepsTheMiddleOne) {
    ByteList odd = {1, 2, 3, 4, 5, 6};  // three rows of one 2-byte pixel
    // The arguments after the data are width, height and bytes per pixel. Rows of 2 bytes trade
    // places from the outside in: 1 2 with 5 6, while 3 4 has no partner and stays.
    Bmp::flipRows(odd.data(), 1, 3, 2);
    EXPECT_EQ(odd, (ByteList{5, 6, 3, 4, 1, 2}));

    ByteList even = {1, 2, 3, 4, 5, 6, 7, 8};  // four rows of two 1-byte pixels
    // With an even number of rows two pairs are exchanged, first with fourth and second with
    // third, and the bytes within a row keep their order.
    Bmp::flipRows(even.data(), 2, 4, 1);
    EXPECT_EQ(even, (ByteList{7, 8, 5, 6, 3, 4, 1, 2}));

    ByteList one = {1, 2, 3};
    // A single row has no partner, so the call must leave it as it is.
    Bmp::flipRows(one.data(), 3, 1, 1);
    EXPECT_EQ(one, (ByteList{1, 2, 3}));

    Bmp::flipRows(nullptr, 4, 4, 4);  // left alone, no crash
}

}  // namespace
