#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "BmpBytes.h"

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "uvsphere-bench-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    }
    path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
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
    return std::fclose(out) == 0 && written;
}

long long fileSize(const std::string& fileName) {
    struct stat status {};
    if (stat(fileName.c_str(), &status) != 0) {
        return -1;
    }
    return static_cast<long long>(status.st_size);
}
