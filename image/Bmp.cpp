#include "Bmp.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

#include "InputFile.h"
#include "RedBlue.h"

namespace {

using Bytes = Bmp::Bytes;

// The reader always looks at this many leading bytes: the file header, the
// 40-byte information header and the four mask words behind it.
constexpr std::size_t kHeaderBytes = 70;
constexpr std::size_t kInfoHeaderEnd = 54;
// Bit-field masks lie from the end of the 40 bytes on: red, green and blue
// in every header, and alpha in those of this size and more. Behind a 40- or
// 52-byte header the word after the third mask is the first pixels.
constexpr std::uint32_t kSmallestHeaderWithAlpha = 56;
// An OS/2 1.x header: 16-bit sides, planes and bit count, then the palette
// from byte 26, so the bytes at 28 to 33 are palette entries.
constexpr std::uint32_t kOs2HeaderSize = 12;
constexpr std::int64_t kLargest32 = INT32_MAX;
// The most bits whose whole bytes, dataSize, still number kLargest32.
constexpr std::int64_t kLargestImageBits = kLargest32 * 8 + 7;

constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kBitFields = 3;

// The five format refusals are fixed texts, misspelling included; the
// messages after them name what is wrong with a damaged file.
constexpr const char* kOpenFailed = "Failed to open a BMP file to read.";
constexpr const char* kBadMagic = "Magic ID is invalid.";
constexpr const char* kBadBitCount = "Unsupported format.";
constexpr const char* kBadCompression = "Unsupported compression mode.";
constexpr const char* kBadMasks = "Unsupported BI_BITFILEDS mode.";
constexpr const char* kNotRegularFile = "The BMP file is not a regular file.";
constexpr const char* kReadFailed = "Failed to read the BMP file.";
constexpr const char* kTooShort = "The file is too short for a BMP header.";
constexpr const char* kNoMasks = "The file is too short for its bit-field masks.";
constexpr const char* kFileTooLarge = "The BMP file is too large.";
constexpr const char* kNegativeWidth = "The image width is negative.";
constexpr const char* kBadHeight = "The image height is out of range.";
constexpr const char* kImageTooLarge = "The image is too large.";
constexpr const char* kOffsetOutside = "The pixel data offset lies outside the file.";
constexpr const char* kDataShort = "The pixel data is shorter than the image.";
constexpr const char* kOs2Header =
    "The file has a 12-byte OS/2 bitmap header, which is not supported.";

std::uint32_t readU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int32_t readS32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(readU32(bytes));
}

std::int16_t readS16(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

int countSetBits(std::uint32_t word) {
    int count = 0;
    for (; word != 0; word &= word - 1) {
        ++count;
    }
    return count;
}

// Decodes an RLE8 stream into `output`. Decoding stops at the end-of-bitmap
// escape, or where the stream runs out, or where the output is full; what was
// decoded up to there is kept. End-of-line and delta escapes do not move the
// output position: the rows are packed. Returns the number of bytes written.
std::size_t decodeRle8(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output,
                       std::size_t outputSize) {
    if (outputSize == 0) {
        return 0;  // an image of no bytes has nothing to decode (and no buffer)
    }
    std::size_t in = 0;
    std::size_t out = 0;
    while (inputSize - in >= 2) {
        const std::size_t count = input[in];
        const std::size_t value = input[in + 1];
        in += 2;
        if (count > 0) {
            const std::size_t room = std::min(count, outputSize - out);
            std::memset(output + out, static_cast<int>(value), room);
            out += room;
            if (room < count) {
                break;
            }
            continue;
        }
        if (value == 0) {  // end of line
            continue;
        }
        if (value == 1) {  // end of bitmap
            break;
        }
        if (value == 2) {  // delta: its two offsets are skipped
            if (inputSize - in < 2) {
                break;
            }
            in += 2;
            continue;
        }
        // Absolute run of `value` literal bytes, padded to an even length.
        const std::size_t room = std::min({value, outputSize - out, inputSize - in});
        std::memcpy(output + out, input + in, room);
        out += room;
        if (room < value) {
            break;
        }
        in = std::min(inputSize, in + value + (value & 1));
    }
    return out;
}

// Copies one run of pixels, turning B,G,R(,A) into R,G,B(,A) for 24 and 32
// bits and copying every other depth unchanged.
void copyAsRgb(const std::uint8_t* source, std::uint8_t* destination, std::size_t length,
               std::int32_t bitCount) {
    if (length == 0) {
        return;
    }
    if (bitCount == 24) {
        exchangeRedBlue24(source, destination, length);
    } else if (bitCount == 32) {
        const std::size_t count = length / 4;
        for (std::size_t p = 0; p < count; ++p) {
            destination[4 * p] = source[4 * p + 2];
            destination[4 * p + 1] = source[4 * p + 1];
            destination[4 * p + 2] = source[4 * p];
            destination[4 * p + 3] = source[4 * p + 3];
        }
    } else {
        std::memcpy(destination, source, length);
    }
}

// Rows are read this many bytes at a time, so that a block is still in
// cache when its pixels are exchanged.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;

// The longest output of one RLE8 pair: a count byte of 255 and its value.
// No other code gives more per stream byte.
constexpr std::int64_t kLongestRun = 255;

// The pixel data as the header describes it, every size checked against the
// file before anything is allocated.
struct PixelLayout {
    std::int64_t offset = 0;      // of the first stored byte
    std::size_t storedBytes = 0;  // from there to the end of the file
    std::uint32_t compression = 0;
    std::int32_t width = 0;
    std::int32_t bitCount = 0;
    std::size_t rows = 0;
    std::size_t rowLength = 0;   // bytes of pixels in a stored row
    std::size_t rowStride = 0;   // bytes from one stored row to the next
    std::size_t imageSize = 0;   // bytes of packed pixels (dataSize)
    std::size_t pixelsSize = 0;  // of `pixels`: the stored rows or, in RLE8, the image
    bool bottomUp = false;
};

// The fields of the two headers that the reader uses, as stored.
struct Header {
    std::int64_t dataOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for rows stored top-down
    std::int32_t bitCount = 0;
    std::uint32_t compression = 0;
};

const char* openForReading(InputFile& file, const char* fileName) {
    switch (file.open(fileName)) {
        case InputFile::Opened::failed:
            return kOpenFailed;
        case InputFile::Opened::notRegular:
            return kNotRegularFile;
        case InputFile::Opened::yes:
            break;
    }
    return nullptr;
}

// Bit fields: no mask that the header has may have more than 8 bits set.
const char* checkMasks(const std::uint8_t* header, std::int64_t headerBytes) {
    const std::size_t masks = readU32(header + 14) >= kSmallestHeaderWithAlpha ? 4 : 3;
    if (headerBytes < static_cast<std::int64_t>(kInfoHeaderEnd + 4 * masks)) {
        return kNoMasks;
    }
    for (std::size_t mask = 0; mask < masks; ++mask) {
        if (countSetBits(readU32(header + kInfoHeaderEnd + 4 * mask)) > 8) {
            return kBadMasks;
        }
    }
    return nullptr;
}

// Reads the leading bytes and refuses what the format does not allow, in the
// format's order. Each field is tested only once the bytes it lives in have
// been read, so a short file meets the refusal its bytes show.
const char* readHeader(const InputFile& file, Header& fields) {
    std::uint8_t header[kHeaderBytes] = {};
    const std::int64_t headerBytes = file.readAt(header, kHeaderBytes, 0);
    const auto holds = [headerBytes](std::size_t end) {
        return headerBytes >= static_cast<std::int64_t>(end);
    };
    if (headerBytes < 0) {
        return kReadFailed;
    }
    if (!holds(2)) {
        return kTooShort;
    }
    if (header[0] != 0x42 || header[1] != 0x4D) {
        return kBadMagic;
    }
    if (!holds(30)) {
        return kTooShort;
    }
    fields.bitCount = readS16(header + 28);
    if (fields.bitCount < 8) {
        return kBadBitCount;
    }
    if (!holds(34)) {
        return kTooShort;
    }
    // An OS/2 header has palette bytes where the compression would be: it
    // is named for what it is, whatever those bytes say.
    if (readU32(header + 14) == kOs2HeaderSize) {
        return kOs2Header;
    }
    fields.compression = readU32(header + 30);
    if (fields.compression != kUncompressed && fields.compression != kRle8 &&
        fields.compression != kBitFields) {
        return kBadCompression;
    }
    if (!holds(kInfoHeaderEnd)) {
        return kTooShort;
    }
    if (fields.compression == kBitFields) {
        if (const char* refusal = checkMasks(header, headerBytes)) {
            return refusal;
        }
    }
    fields.dataOffset = readU32(header + 10);
    fields.width = readS32(header + 18);
    fields.height = readS32(header + 22);
    return nullptr;
}

// Where the stored pixel data lies and how large the image is. Every size is
// the 32-bit value the format implies: it is worked out in 64 bits, and what
// would not fit, or what the file does not hold, is refused before anything
// is allocated.
const char* layOutPixels(const Header& fields, std::int64_t fileLength, PixelLayout& layout) {
    if (fileLength > kLargest32) {
        return kFileTooLarge;
    }
    if (fields.width < 0) {
        return kNegativeWidth;
    }
    if (fields.height == INT32_MIN) {
        return kBadHeight;
    }
    const std::int64_t rows = fields.height < 0 ? -std::int64_t{fields.height} : fields.height;
    const std::int64_t rowBits = std::int64_t{fields.width} * fields.bitCount;
    const std::int64_t rowLength = rowBits / 8;
    // A row and the image may each have up to kLargest32 bytes; the image's
    // bits are compared by a division, since their product can pass 64 bits.
    if (rowLength > kLargest32 || (rowBits > 0 && rows > kLargestImageBits / rowBits)) {
        return kImageTooLarge;
    }
    const std::int64_t rowStride = rowLength + (4 - rowLength % 4) % 4;
    const std::int64_t imageSize = rows * rowBits / 8;

    if (fields.dataOffset > fileLength) {
        return kOffsetOutside;
    }
    const std::int64_t storedBytes = fileLength - fields.dataOffset;
    std::int64_t pixelsSize = imageSize;
    if (fields.compression == kRle8) {
        // No pair gives more than kLongestRun bytes: a header that asks for
        // more than the whole stream could give is refused here.
        if (imageSize > storedBytes / 2 * kLongestRun) {
            return kDataShort;
        }
    } else {
        // The packed image is read from the first imageSize bytes, which for
        // depths that are not whole bytes can reach past the last row.
        const std::int64_t rowsNeed = rows > 0 ? (rows - 1) * rowStride + rowLength : 0;
        if (storedBytes < std::max(rowsNeed, imageSize)) {
            return kDataShort;
        }
        // The stored rows with their pad bytes, as far as the file has them;
        // whatever follows the last row is not read.
        pixelsSize = std::max(imageSize, std::min(rows * rowStride, storedBytes));
    }

    layout.offset = fields.dataOffset;
    layout.storedBytes = static_cast<std::size_t>(storedBytes);
    layout.compression = fields.compression;
    layout.width = fields.width;
    layout.bitCount = fields.bitCount;
    layout.rows = static_cast<std::size_t>(rows);
    layout.rowLength = static_cast<std::size_t>(rowLength);
    layout.rowStride = static_cast<std::size_t>(rowStride);
    layout.imageSize = static_cast<std::size_t>(imageSize);
    layout.pixelsSize = static_cast<std::size_t>(pixelsSize);
    layout.bottomUp = fields.height > 0;
    return nullptr;
}

bool readExactly(const InputFile& file, std::uint8_t* destination, std::size_t count,
                 std::int64_t offset) {
    return file.readAt(destination, count, offset) == static_cast<std::int64_t>(count);
}

void zeroFrom(Bytes& buffer, std::size_t from) {
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(from), buffer.end(), std::uint8_t{0});
}

// Where one system call can scatter a block of rows, rows of whole bytes per
// pixel are read a block at a time straight into their packed, top-down
// places: one read per block puts each row in its own place and its pad bytes
// into a sink, so there is no compaction or flip pass. The block's rows fill
// one range of the image, whichever way round, and it is still in cache when
// its red and blue are exchanged into `rgb`. The caller has checked that the
// file holds every row.
bool readRows(const InputFile& file, const PixelLayout& layout, Bytes& pixels, Bytes& rgb) {
    pixels.resize(layout.pixelsSize);
    rgb.resize(layout.imageSize);
    std::array<InputFile::Piece, InputFile::kMostPieces> pieces{};
    std::uint8_t padSink[3];
    const std::size_t padding = layout.rowStride - layout.rowLength;
    const std::size_t piecesPerRow = padding > 0 ? 2 : 1;
    const std::size_t blockRows =
        std::min({layout.rows, InputFile::kMostPieces / piecesPerRow,
                  std::max<std::size_t>(1, kBlockBytes / layout.rowStride)});
    for (std::size_t first = 0; first < layout.rows; first += blockRows) {
        const std::size_t count = std::min(blockRows, layout.rows - first);
        std::size_t pieceCount = 0;
        for (std::size_t row = first; row < first + count; ++row) {
            const std::size_t place =
                (layout.bottomUp ? layout.rows - 1 - row : row) * layout.rowLength;
            pieces[pieceCount++] = {pixels.data() + place, layout.rowLength};
            // The last row's pad bytes need not be in the file.
            if (padding > 0 && row + 1 < layout.rows) {
                pieces[pieceCount++] = {padSink, padding};
            }
        }
        const std::int64_t storedAt =
            layout.offset + static_cast<std::int64_t>(first * layout.rowStride);
        if (!file.readPieces(pieces.data(), pieceCount, storedAt)) {
            return false;
        }
        const std::size_t lowestRow = layout.bottomUp ? layout.rows - first - count : first;
        const std::size_t begin = lowestRow * layout.rowLength;
        copyAsRgb(pixels.data() + begin, rgb.data() + begin, count * layout.rowLength,
                  layout.bitCount);
    }
    zeroFrom(pixels, layout.imageSize);  // pad bytes and trailing data mean nothing
    return true;
}

// For the image packed in `pixels` in the file's row order: the rows turned
// top row first, and `rgb` made from them.
void orderAndExchange(const PixelLayout& layout, Bytes& pixels, Bytes& rgb) {
    if (layout.bottomUp) {
        Bmp::flipRows(pixels.data(), layout.width, static_cast<std::int32_t>(layout.rows),
                      layout.bitCount / 8);
    }
    rgb.resize(layout.imageSize);
    copyAsRgb(pixels.data(), rgb.data(), layout.imageSize, layout.bitCount);
}

// Moves each stored row down over the pad bytes before it, in place, so that
// the rows lie packed, L bytes apart; row 0 is already in its place.
void compactRows(const PixelLayout& layout, Bytes& pixels) {
    for (std::size_t row = 1; layout.rowStride > layout.rowLength && row < layout.rows; ++row) {
        std::memmove(pixels.data() + row * layout.rowLength, pixels.data() + row * layout.rowStride,
                     layout.rowLength);
    }
}

// Rows read with one read (a few where they pass what one system call takes)
// into `pixels`, compacted there to rows of L bytes, then turned top row first
// and exchanged into `rgb`. Depths that are not whole bytes keep the format's
// own byte arithmetic this way: their rows are flipped as rows of
// width * (bitCount / 8) bytes. The caller has checked that the file holds
// every row.
bool readCompactedRows(const InputFile& file, const PixelLayout& layout, Bytes& pixels,
                       Bytes& rgb) {
    pixels.resize(layout.pixelsSize);
    if (!readExactly(file, pixels.data(), layout.pixelsSize, layout.offset)) {
        return false;
    }
    compactRows(layout, pixels);
    zeroFrom(pixels, layout.imageSize);
    orderAndExchange(layout, pixels, rgb);
    return true;
}

// Under Wine a read into fresh pages faults twice on each of them (once to
// look, once to write), and a page written to first faults once. The smallest
// page of the processors Windows runs on is 4 KB.
void writeEveryPage(std::uint8_t* bytes, std::size_t length) {
    constexpr std::size_t kPageBytes = 4096;
    for (std::size_t at = 0; at < length; at += kPageBytes) {
        bytes[at] = 0;
    }
}

// Where each piece of a scattered read costs a system call of its own (under
// Wine some 0.1 ms a row), rows without pad bytes come in blocks of 2 MB, each
// with one read straight into its place in `pixels`: a block of stored rows
// is one range of the image's rows, in reverse order in a bottom-up file. So
// the block is read there, its rows are turned round while it is in cache,
// and it is exchanged into `rgb`: memory is walked once, as with scattered
// reads, in 49 reads for 8192 x 4096 pixels. Padded rows are compacted in
// `pixels` instead. The caller has checked that the file holds every row.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

bool readRowsInLargeBlocks(const InputFile& file, const PixelLayout& layout, Bytes& pixels,
                           Bytes& rgb) {
    if (layout.rowStride != layout.rowLength) {
        return readCompactedRows(file, layout, pixels, rgb);
    }
    pixels.resize(layout.pixelsSize);
    rgb.resize(layout.imageSize);
    const std::size_t length = layout.rowLength;
    const std::size_t blockRows =
        std::min(layout.rows, std::max<std::size_t>(1, kLargeBlockBytes / length));
    for (std::size_t first = 0; first < layout.rows; first += blockRows) {
        const std::size_t count = std::min(blockRows, layout.rows - first);
        const std::size_t lowestRow = layout.bottomUp ? layout.rows - first - count : first;
        std::uint8_t* const block = pixels.data() + lowestRow * length;
        const std::int64_t storedAt = layout.offset + static_cast<std::int64_t>(first * length);
        writeEveryPage(block, count * length);
        if (!readExactly(file, block, count * length, storedAt)) {
            return false;
        }
        if (layout.bottomUp) {
            Bmp::flipRows(block, layout.width, static_cast<std::int32_t>(count),
                          layout.bitCount / 8);
        }
        copyAsRgb(block, rgb.data() + lowestRow * length, count * length, layout.bitCount);
    }
    return true;
}

bool readRle8(const InputFile& file, const PixelLayout& layout, Bytes& pixels, Bytes& rgb) {
    std::size_t decoded = 0;
    {
        Bytes stream(layout.storedBytes);
        if (!readExactly(file, stream.data(), layout.storedBytes, layout.offset)) {
            return false;
        }
        pixels.resize(layout.imageSize);
        decoded = decodeRle8(stream.data(), stream.size(), pixels.data(), pixels.size());
    }
    // Bytes the stream never reached read as black, not as old heap.
    zeroFrom(pixels, decoded);
    orderAndExchange(layout, pixels, rgb);
    return true;
}

// False when the file cannot be read as far as the layout says it goes.
bool readPixels(const InputFile& file, const PixelLayout& layout, Bytes& pixels, Bytes& rgb) {
    if (layout.imageSize == 0) {
        return true;  // no rows to read, however many the header counts
    }
    if (layout.compression == kRle8) {
        return readRle8(file, layout, pixels, rgb);
    }
    if (layout.bitCount % 8 == 0) {
        return InputFile::kScatteredReads ? readRows(file, layout, pixels, rgb)
                                          : readRowsInLargeBlocks(file, layout, pixels, rgb);
    }
    return readCompactedRows(file, layout, pixels, rgb);
}

// Reads the image into `pixels` and `pixelsRgb` and, once every step has
// passed, sets the record's sizes. Returns why not, or nullptr. The file is
// closed on the way out, whatever the outcome.
const char* readImage(const char* fileName, Bmp& image) {
    InputFile file;
    if (const char* refusal = openForReading(file, fileName)) {
        return refusal;
    }
    Header fields;
    if (const char* refusal = readHeader(file, fields)) {
        return refusal;
    }
    PixelLayout layout;
    if (const char* refusal = layOutPixels(fields, file.length(), layout)) {
        return refusal;
    }
    try {
        if (!readPixels(file, layout, image.pixels, image.pixelsRgb)) {
            return kReadFailed;
        }
    } catch (const std::bad_alloc&) {
        // The sizes fit the file, but this process cannot have the memory.
        return kImageTooLarge;
    }
    image.width = layout.width;
    image.height = static_cast<std::int32_t>(layout.rows);
    image.bitCount = layout.bitCount;
    image.dataSize = static_cast<std::int32_t>(layout.imageSize);
    return nullptr;
}

}  // namespace

bool Bmp::load(const char* fileName) {
    // Emptied before anything is read; a failure leaves it empty again.
    *this = Bmp();
    if (const char* refusal = readImage(fileName, *this)) {
        *this = Bmp();
        lastError = refusal;
        return false;
    }
    return true;
}

void Bmp::flipRows(std::uint8_t* buffer, std::int32_t width, std::int32_t rows,
                   std::int32_t bytesPerPixel) {
    if (buffer == nullptr || width <= 0 || rows < 2 || bytesPerPixel <= 0) {
        return;
    }
    const std::size_t rowLength = static_cast<std::size_t>(width) * bytesPerPixel;
    Bytes spare(rowLength);
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(rows) - 1; top < bottom;
         ++top, --bottom) {
        std::uint8_t* const topRow = buffer + top * rowLength;
        std::uint8_t* const bottomRow = buffer + bottom * rowLength;
        std::memcpy(spare.data(), topRow, rowLength);
        std::memcpy(topRow, bottomRow, rowLength);
        std::memcpy(bottomRow, spare.data(), rowLength);
    }
}
