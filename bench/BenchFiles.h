#pragma once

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

// Write an uncompressed 24-bit bottom-up bitmap of width x height pixels with
// a smooth colour pattern (so that nothing can be skipped as constant).
// Returns false when the file cannot be written.
bool writeBmp24(const std::string& fileName, std::int32_t width, std::int32_t height);

// Size of the file in bytes, or -1 when it cannot be read.
long long fileSize(const std::string& fileName);
