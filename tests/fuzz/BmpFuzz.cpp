// libFuzzer target: every input is handed to Bmp::load as a file, and the
// record must either hold a consistent image or be empty with a message.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Bmp.h"
#include "FuzzInput.h"

namespace {

// An RLE8 header alone can ask for an image of 256 MB; the reader allows it,
// but allocating and clearing that much per input would starve the search,
// so RLE8 images over 64 KB are skipped. Sizes past 32 bits still go
// through, so their refusal stays covered.
bool isHugeRleImage(const std::uint8_t* data, std::size_t size) {
    if (size < 34) {
        return false;
    }
    const auto word = [data](std::size_t at) {
        return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                          static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    const std::int64_t width = static_cast<std::int32_t>(word(18));
    const std::int64_t height = static_cast<std::int32_t>(word(22));
    const std::int64_t bitCount = static_cast<std::int16_t>(data[28] | data[29] << 8);
    const std::int64_t rowBits = width * bitCount;
    if (word(30) != 1 || rowBits <= 0 || rowBits > INT32_MAX) {
        return false;
    }
    const std::int64_t bits = rowBits * (height < 0 ? -height : height);
    return bits > 8 * (std::int64_t{1} << 16) && bits <= INT32_MAX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (isHugeRleImage(data, size)) {
        return 0;
    }
    const std::string& path = writeInputFile(data, size);

    Bmp image;
    if (image.load(path.c_str())) {
        check(image.lastError == "No error.");
        check(image.width >= 0 && image.height >= 0 && image.bitCount >= 8 && image.dataSize >= 0);
        check(image.pixelsRgb.size() == static_cast<std::size_t>(image.dataSize));
        check(image.pixels.size() >= image.pixelsRgb.size());
        if (image.bitCount != 24 && image.bitCount != 32 && image.dataSize > 0) {
            // No exchange for these depths: the copy equals the packed image.
            for (std::int32_t i = 0; i < image.dataSize; ++i) {
                check(image.pixelsRgb[i] == image.pixels[i]);
            }
        }
    } else {
        check(image.lastError != "No error.");
        check(image.width == 0 && image.height == 0 && image.bitCount == 0 && image.dataSize == 0);
        check(image.pixels.empty() && image.pixelsRgb.empty());
    }
    return 0;
}
