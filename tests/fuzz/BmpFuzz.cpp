// libFuzzer target: every input is handed to Bmp::load as a file, and the
// record must either hold a consistent image or be empty with a message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Bmp.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = writeInputFile(data, size);

    Bmp image;
    if (image.load(path.c_str())) {
        check(image.lastError == "No error.");
        check(image.width >= 0 && image.height >= 0 && image.bitCount >= 8 && image.dataSize >= 0);
        check(image.pixelsRgb.size() == static_cast<std::size_t>(image.dataSize));
        check(image.pixels.size() >= image.pixelsRgb.size());
        // Memory follows the file, not the header: no RLE8 pair gives more
        // than 255 bytes, and the other modes keep no more than they store.
        check(image.pixels.size() <= 128 * size);
        for (std::size_t i = static_cast<std::size_t>(image.dataSize); i < image.pixels.size();
             ++i) {
            check(image.pixels[i] == 0);  // nothing behind the image but zeros
        }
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
