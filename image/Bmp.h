#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Allocator that leaves new bytes uninitialised: the pixel buffers are
// written whole (pixels, then zeros behind them) right after they are sized,
// so zero-filling them first would only cost a pass over a big image.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>& /*other*/) noexcept {}

    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// One image read from a Windows bitmap file (8 bits per pixel or more;
// uncompressed, RLE8 or bit fields). Rows are packed (no pad bytes) and
// stored top row first, whatever the file's row order.
class Bmp {
public:
    using Bytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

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
