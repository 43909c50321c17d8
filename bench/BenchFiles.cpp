/*
 * Supplies the bitmaps that the load benchmarks read and the baseline they are measured against.
 * ScratchFolder owns a directory for its lifetime, writeBmp24 fills a bitmap through one reused
 * row buffer, and readAndCopyOnce reads such a file back with one read and one copy.
 * mapLargeBuffersAfresh changes an allocator setting for the whole process, so it has to run
 * before the loads being timed.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "BmpBytes.h"

// A fresh name is tried until one is free; creating the folder fails on a
// name that exists, so no one else's folder is ever taken over.
ScratchFolder::ScratchFolder() {
    namespace fs = std::filesystem;
    const fs::path temporary = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temporary / ("uvsphere-bench-" + std::to_string(random()));
        std::error_code error;
        // False means either a taken name or a real failure; both lead to another name, and the
        // hundredth miss to the throw.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
            path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder in " + temporary.string());
}

ScratchFolder::~ScratchFolder() {
    // With an error_code remove_all reports a failure here instead of throwing out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) {
        std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(), error.message().c_str());
    }
}

std::string ScratchFolder::file(const std::string& name) const {
    return path + "/" + name;
}

bool writeBmp24(const std::string& fileName, std::int32_t width, std::int32_t height) {
    BmpHeader header;
    header.width = width;
    header.height = height;  // positive: bottom-up
    const ByteList headerBytes = makeBmp(header, {});

    std::FILE* out = std::fopen(fileName.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written =
        std::fwrite(headerBytes.data(), 1, headerBytes.size(), out) == headerBytes.size();

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3U;
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes plus 1, width 2048 gives
    // 6144 plus 0. The outer remainder turns a padding of 4 into 0.
    std::vector<std::uint8_t> row(rowBytes + (4U - rowBytes % 4U) % 4U, 0);
    for (std::int32_t y = 0; written && y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &row[static_cast<std::size_t>(x) * 3U];
            pixel[0] = static_cast<std::uint8_t>(x + y);   // blue
            pixel[1] = static_cast<std::uint8_t>(x >> 3);  // green
            pixel[2] = static_cast<std::uint8_t>(y >> 2);  // red
        }
        written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    // The file is closed even after a failed write, and a failure to flush the last buffered bytes
    // also counts.
    return std::fclose(out) == 0 && written;
}

long long fileSize(const std::string& fileName) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    return error ? -1 : static_cast<long long>(size);
}

namespace {

// Makes the bytes behind `written` count as used, so that the copy into a
// buffer freed right after it cannot be left out by the compiler.
void keepWritten(const void* written) {
#if defined(__GNUC__)
    // The empty assembly takes the pointer and claims to touch memory, so the compiler must assume
    // the copied bytes are read.
    asm volatile("" : : "r"(written) : "memory");
#else
    static const void* volatile sink = nullptr;
    sink = written;
#endif
}

}  // namespace

bool readAndCopyOnce(const std::string& fileName, std::size_t fileBytes, std::size_t headerBytes) {
    // Keeps the unsigned subtraction below from wrapping round.
    if (headerBytes > fileBytes) {
        return false;
    }
    std::FILE* in = std::fopen(fileName.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    // Without parentheses after the brackets the bytes stay uninitialised, so no time goes into
    // zeroing them.
    std::unique_ptr<std::uint8_t[]> fileBuffer(new std::uint8_t[fileBytes]);
    const bool read = std::fread(fileBuffer.get(), 1, fileBytes, in) == fileBytes;
    std::fclose(in);
    if (!read) {
        return false;
    }
    const std::size_t pixelBytes = fileBytes - headerBytes;
    std::unique_ptr<std::uint8_t[]> pixelBuffer(new std::uint8_t[pixelBytes]);
    std::memcpy(pixelBuffer.get(), fileBuffer.get() + headerBytes, pixelBytes);
    keepWritten(pixelBuffer.get());
    return true;
}

void mapLargeBuffersAfresh() {
#if defined(__GLIBC__)
    constexpr int kGlibcDefault = 128 * 1024;
    // Setting the threshold explicitly, even to its default, stops glibc from adjusting it.
    mallopt(M_MMAP_THRESHOLD, kGlibcDefault);
#endif
}
