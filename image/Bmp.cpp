#include "Bmp.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

namespace {

using Bytes = Bmp::Bytes;

// The reader always looks at this many leading bytes: the file header, the
// 40-byte information header and the four mask words behind it.
constexpr std::size_t kHeaderBytes = 70;
constexpr std::size_t kInfoHeaderEnd = 54;
constexpr std::int64_t kLargest32 = INT32_MAX;

constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kBitFields = 3;

// The five format refusals keep their historical wording, misspelling
// included; the messages after them name what is wrong with a damaged file.
constexpr const char* kNoError = "No error.";
constexpr const char* kOpenFailed = "Failed to open a BMP file to read.";
constexpr const char* kBadMagic = "Magic ID is invalid.";
constexpr const char* kBadBitCount = "Unsupported format.";
constexpr const char* kBadCompression = "Unsupported compression mode.";
constexpr const char* kBadMasks = "Unsupported BI_BITFILEDS mode.";
constexpr const char* kReadFailed = "Failed to read the BMP file.";
constexpr const char* kTooShort = "The file is too short for a BMP header.";
constexpr const char* kNoMasks = "The file is too short for its bit-field masks.";
constexpr const char* kFileTooLarge = "The BMP file is too large.";
constexpr const char* kNegativeWidth = "The image width is negative.";
constexpr const char* kBadHeight = "The image height is out of range.";
constexpr const char* kImageTooLarge = "The image is too large.";
constexpr const char* kOffsetOutside = "The pixel data offset lies outside the file.";
constexpr const char* kDataShort = "The pixel data is shorter than the image.";

// Closes the file on every way out of load.
struct FileHandle {
    int descriptor = -1;
    explicit FileHandle(int fd) : descriptor(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

// Reads up to `count` bytes at `offset`, fewer only at the end of the file.
// Returns the number read, or -1 on a read error.
std::int64_t readAt(int descriptor, std::uint8_t* destination, std::size_t count,
                    std::int64_t offset) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(descriptor, destination + total, count - total,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(total)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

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

// Sixteen bytes handled as one value.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// Where x86 has one instruction for a byte shuffle (SSSE3's pshufb), the
// shuffle below is built once for it and once for older processors, and the
// loader picks the version this processor runs; without that instruction
// every x86 build would spell the shuffle out byte by byte.
#if defined(__x86_64__) || defined(__i386__)
#define UVSPHERE_SHUFFLE_VERSIONS __attribute__((target_clones("ssse3", "default")))
#else
#define UVSPHERE_SHUFFLE_VERSIONS
#endif

// B,G,R to R,G,B over `length` bytes of 24-bit pixels. A byte loop of stride
// 3 is not vectorised and costs more than reading the file, so each step
// turns five whole pixels round with one shuffle of a 16-byte load. Its 16th
// byte is written unchanged and rewritten by the next step, which starts on
// it; the pixels too near the end for a full load go byte by byte.
UVSPHERE_SHUFFLE_VERSIONS
void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) {
    constexpr std::size_t kStep = 15;
    std::size_t at = 0;
    for (; at + sizeof(Bytes16) <= length; at += kStep) {
        Bytes16 stored;
        std::memcpy(&stored, source + at, sizeof stored);
        const Bytes16 turned = __builtin_shufflevector(stored, stored, 2, 1, 0, 5, 4, 3, 8, 7, 6,
                                                       11, 10, 9, 14, 13, 12, 15);
        std::memcpy(destination + at, &turned, sizeof turned);
    }
    for (; at + 3 <= length; at += 3) {
        destination[at] = source[at + 2];
        destination[at + 1] = source[at + 1];
        destination[at + 2] = source[at];
    }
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

struct RowLayout {
    std::size_t rows;
    std::size_t length;  // bytes of pixels in a row
    std::size_t stride;  // bytes from one stored row to the next
};

// Reads `count` bytes at `offset` into the pieces `pieces` points to, which
// the read leaves pointing past what it filled. Returns false on a read error
// or where the file ends first.
bool readScattered(int descriptor, iovec* pieces, int pieceCount, std::size_t count,
                   std::int64_t offset) {
    while (count > 0) {
        const ssize_t got = ::preadv(descriptor, pieces, pieceCount, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        auto done = static_cast<std::size_t>(got);
        count -= done;
        offset += got;
        // Step over the pieces now full; a short read stops inside one.
        while (pieceCount > 0 && done >= pieces->iov_len) {
            done -= pieces->iov_len;
            ++pieces;
            --pieceCount;
        }
        if (pieceCount > 0) {
            pieces->iov_base = static_cast<std::uint8_t*>(pieces->iov_base) + done;
            pieces->iov_len -= done;
        }
    }
    return true;
}

// Stored rows are read a block at a time straight into their packed,
// top-down places in `image`: one scattered read per block puts each row in
// its own place and its pad bytes into a sink, so there is no compaction or
// flip pass. The block's rows fill one range of the image, whichever way
// round, and it is still in cache when its red and blue are exchanged into
// `rgb`. The caller has checked that the file holds every row.
bool readRows(int descriptor, std::int64_t dataOffset, const RowLayout& layout, bool bottomUp,
              std::int32_t bitCount, std::uint8_t* image, std::uint8_t* rgb) {
    constexpr std::size_t kMostPieces = 512;  // well under any system's limit per read
    std::array<iovec, kMostPieces> pieces{};
    std::uint8_t padSink[3];
    const std::size_t padding = layout.stride - layout.length;
    const std::size_t piecesPerRow = padding > 0 ? 2 : 1;
    const std::size_t blockRows = std::min({layout.rows, kMostPieces / piecesPerRow,
                                            std::max<std::size_t>(1, kBlockBytes / layout.stride)});
    for (std::size_t first = 0; first < layout.rows; first += blockRows) {
        const std::size_t count = std::min(blockRows, layout.rows - first);
        std::size_t pieceCount = 0;
        std::size_t bytes = 0;
        for (std::size_t row = first; row < first + count; ++row) {
            const std::size_t place = (bottomUp ? layout.rows - 1 - row : row) * layout.length;
            pieces[pieceCount++] = {image + place, layout.length};
            bytes += layout.length;
            // The last row's pad bytes need not be in the file.
            if (padding > 0 && row + 1 < layout.rows) {
                pieces[pieceCount++] = {padSink, padding};
                bytes += padding;
            }
        }
        if (!readScattered(descriptor, pieces.data(), static_cast<int>(pieceCount), bytes,
                           dataOffset + static_cast<std::int64_t>(first * layout.stride))) {
            return false;
        }
        const std::size_t lowestRow = bottomUp ? layout.rows - first - count : first;
        const std::size_t begin = lowestRow * layout.length;
        copyAsRgb(image + begin, rgb + begin, count * layout.length, bitCount);
    }
    return true;
}

}  // namespace

bool Bmp::load(const char* fileName) {
    // Emptied before anything is read; a failure leaves it empty again.
    const auto empty = [this](const char* message) {
        width = 0;
        height = 0;
        bitCount = 0;
        dataSize = 0;
        Bytes().swap(pixels);
        Bytes().swap(pixelsRgb);
        lastError = message;
    };
    const auto fail = [&empty](const char* message) {
        empty(message);
        return false;
    };
    empty(kNoError);

    const FileHandle file(fileName == nullptr ? -1 : ::open(fileName, O_RDONLY | O_CLOEXEC));
    if (file.descriptor < 0) {
        return fail(kOpenFailed);
    }

    // Each field is tested only once the bytes it lives in have been read.
    std::uint8_t header[kHeaderBytes] = {};
    const std::int64_t headerBytes = readAt(file.descriptor, header, kHeaderBytes, 0);
    if (headerBytes < 0) {
        return fail(kReadFailed);
    }
    if (headerBytes < 2) {
        return fail(kTooShort);
    }
    if (header[0] != 0x42 || header[1] != 0x4D) {
        return fail(kBadMagic);
    }
    if (headerBytes < 30) {
        return fail(kTooShort);
    }
    const std::int32_t storedBitCount = readS16(header + 28);
    if (storedBitCount < 8) {
        return fail(kBadBitCount);
    }
    if (headerBytes < 34) {
        return fail(kTooShort);
    }
    const std::uint32_t compression = readU32(header + 30);
    if (compression != kUncompressed && compression != kRle8 && compression != kBitFields) {
        return fail(kBadCompression);
    }
    if (headerBytes < static_cast<std::int64_t>(kInfoHeaderEnd)) {
        return fail(kTooShort);
    }
    if (compression == kBitFields) {
        if (headerBytes < static_cast<std::int64_t>(kHeaderBytes)) {
            return fail(kNoMasks);
        }
        for (std::size_t mask = 0; mask < 4; ++mask) {
            if (countSetBits(readU32(header + kInfoHeaderEnd + 4 * mask)) > 8) {
                return fail(kBadMasks);
            }
        }
    }

    const off_t end = ::lseek(file.descriptor, 0, SEEK_END);
    if (end < 0) {
        return fail(kReadFailed);
    }
    if (end > kLargest32) {
        return fail(kFileTooLarge);
    }
    const std::int64_t fileLength = end;
    const std::int64_t dataOffset = readU32(header + 10);
    const std::int32_t storedWidth = readS32(header + 18);
    const std::int32_t storedHeight = readS32(header + 22);

    if (storedWidth < 0) {
        return fail(kNegativeWidth);
    }
    if (storedHeight == INT32_MIN) {
        return fail(kBadHeight);
    }
    // Every size below is the 32-bit value the format implies; work in 64
    // bits and refuse what would not fit.
    const std::int64_t rows = storedHeight < 0 ? -std::int64_t{storedHeight} : storedHeight;
    const std::int64_t rowBits = std::int64_t{storedWidth} * storedBitCount;
    if (rowBits > kLargest32 || rows * rowBits > kLargest32) {
        return fail(kImageTooLarge);
    }
    const std::int64_t rowLength = rowBits / 8;
    const std::int64_t rowPadding = (4 - rowLength % 4) % 4;
    const std::int64_t rowStride = rowLength + rowPadding;
    const std::int64_t imageSize = rows * rowBits / 8;

    if (dataOffset > fileLength) {
        return fail(kOffsetOutside);
    }
    const std::int64_t storedBytes = fileLength - dataOffset;
    if (compression != kRle8) {
        // The packed image is read from the first imageSize bytes, which for
        // depths that are not whole bytes can reach past the last row.
        const std::int64_t rowsNeed = rows > 0 ? (rows - 1) * rowStride + rowLength : 0;
        if (storedBytes < std::max(rowsNeed, imageSize)) {
            return fail(kDataShort);
        }
    }

    const auto storedSize = static_cast<std::size_t>(storedBytes);
    const auto packedSize = static_cast<std::size_t>(imageSize);
    const bool bottomUp = storedHeight > 0;
    const bool wholeBytes = storedBitCount % 8 == 0;
    if (compression != kRle8 && wholeBytes && packedSize > 0) {
        pixels.resize(storedSize);
        pixelsRgb.resize(packedSize);
        const RowLayout layout{static_cast<std::size_t>(rows), static_cast<std::size_t>(rowLength),
                               static_cast<std::size_t>(rowStride)};
        if (!readRows(file.descriptor, dataOffset, layout, bottomUp, storedBitCount, pixels.data(),
                      pixelsRgb.data())) {
            return fail(kReadFailed);
        }
        // Behind the image: pad bytes and trailing data, which mean nothing.
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(packedSize), pixels.end(),
                  std::uint8_t{0});
    } else {
        if (compression == kRle8) {
            Bytes stream(storedSize);
            if (readAt(file.descriptor, stream.data(), storedSize, dataOffset) != storedBytes) {
                return fail(kReadFailed);
            }
            pixels.resize(packedSize);
            const std::size_t decoded =
                decodeRle8(stream.data(), storedSize, pixels.data(), packedSize);
            // Bytes the stream never reached read as black, not as old heap.
            std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(decoded), pixels.end(),
                      std::uint8_t{0});
        } else {
            pixels.resize(storedSize);
            if (readAt(file.descriptor, pixels.data(), storedSize, dataOffset) != storedBytes) {
                return fail(kReadFailed);
            }
            // Drop the pad bytes: each row moves down to its packed place.
            for (std::int64_t row = 1; rowPadding > 0 && row < rows; ++row) {
                std::memmove(pixels.data() + row * rowLength, pixels.data() + row * rowStride,
                             static_cast<std::size_t>(rowLength));
            }
        }
        pixelsRgb.resize(packedSize);
        // An image of no bytes has no rows to order, however many the header counts.
        if (packedSize > 0) {
            if (bottomUp) {
                // Depths that are not whole bytes flip rows of whole bytes per
                // pixel, as the format's readers always have.
                flipRows(pixels.data(), storedWidth, storedHeight, storedBitCount / 8);
            }
            copyAsRgb(pixels.data(), pixelsRgb.data(), packedSize, storedBitCount);
        }
    }

    width = storedWidth;
    height = static_cast<std::int32_t>(rows);
    bitCount = storedBitCount;
    dataSize = static_cast<std::int32_t>(imageSize);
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
