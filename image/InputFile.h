#pragma once

#include <cstddef>
#include <cstdint>

// A file opened to be read at given offsets, the same way on every platform.
// Only regular files are opened: a FIFO, a device or a directory is turned
// away before a byte of it is read, and opening never waits for a writer.
// Sizes and offsets are 64-bit everywhere. The file is closed with the object.
class InputFile {
public:
    enum class Opened { yes, failed, notRegular };

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    Opened open(const char* path);

    // The length at the time of opening.
    std::int64_t length() const { return size; }

    // Reads up to `count` bytes at `offset`, fewer only where the file ends.
    // Returns the number of bytes read, or -1 on a read error.
    std::int64_t readAt(std::uint8_t* destination, std::size_t count, std::int64_t offset) const;

    // One stretch of memory for readPieces to fill.
    struct Piece {
        std::uint8_t* destination;
        std::size_t length;
    };
    static constexpr std::size_t kMostPieces = 512;

    // Fills at most kMostPieces `pieces` in turn with the file's bytes from
    // `offset` on: with one scattered read where the system has one (Linux),
    // one read per piece elsewhere. False unless every piece is filled.
    bool readPieces(const Piece* pieces, std::size_t count, std::int64_t offset) const;

    // Whether readPieces fills its pieces with one system call. Where it
    // does not, many small pieces cost a call each (under Wine some 0.1 ms),
    // and one large read does better.
#if defined(__linux__)
    static constexpr bool kScatteredReads = true;
#else
    static constexpr bool kScatteredReads = false;
#endif

private:
    // The platform's handle as a plain number: a descriptor or a Win32 HANDLE.
    std::intptr_t handle = -1;
    std::int64_t size = 0;
};
