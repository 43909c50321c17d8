#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Scratch files for the benchmarks: a private folder in the temporary folder
// that is removed, with everything written into it, when the object goes.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Full path of `name` inside the folder.
    std::string file(const std::string& name) const;

    std::string path;
};

// Bytes before the pixel rows in the files that writeBmp24 writes: the file
// header and the 40-byte information header.
constexpr std::size_t kBmpHeaderBytes = 54;

// Write an uncompressed 24-bit bottom-up bitmap of width x height pixels with
// a smooth colour pattern (so that nothing can be skipped as constant).
// Returns false when the file cannot be written.
bool writeBmp24(const std::string& fileName, std::int32_t width, std::int32_t height);

// Size of the file in bytes, or -1 when it cannot be read.
long long fileSize(const std::string& fileName);

// The least any reader of a bitmap must do: the whole file (fileBytes long)
// into one fresh buffer, then all but its first headerBytes into a second,
// as one copy. False when the file cannot be read whole.
bool readAndCopyOnce(const std::string& fileName, std::size_t fileBytes, std::size_t headerBytes);

// Every buffer over 128 KB is mapped afresh and handed back when freed, as a
// program's one load of an image gets it. Left to itself glibc raises that
// threshold after the first such buffer is freed and then keeps later ones of
// up to 32 MB in the process, for one reader and not another, depending on the
// order of the runs and the sizes freed before: a 2048x1024 load then cost
// 1 ms or 9 ms by luck. Elsewhere the system heap maps blocks this large on
// their own already, and this does nothing.
void mapLargeBuffersAfresh();
