#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/uvsphere-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    }
    path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    // Only the flat files the benchmarks wrote live here.
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", path.c_str());
    }
}

std::string ScratchFolder::file(const std::string& name) const {
    return path + "/" + name;
}

bool writeBmp24(const std::string& fileName, std::int32_t width, std::int32_t height) {
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 3U;
    const std::uint32_t padBytes = (4U - rowBytes % 4U) % 4U;
    const std::uint32_t dataBytes = (rowBytes + padBytes) * static_cast<std::uint32_t>(height);
    const std::uint32_t dataOffset = 54;

    std::vector<std::uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    putLittleEndian(header, dataOffset + dataBytes, 4);  // file size
    putLittleEndian(header, 0, 4);                       // two reserved words
    putLittleEndian(header, dataOffset, 4);
    putLittleEndian(header, 40, 4);  // information header size
    putLittleEndian(header, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(header, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
    putLittleEndian(header, 1, 2);                                   // planes
    putLittleEndian(header, 24, 2);                                  // bits per pixel
    putLittleEndian(header, 0, 4);                                   // uncompressed
    putLittleEndian(header, dataBytes, 4);
    putLittleEndian(header, 2835, 4);  // 72 dpi, both ways
    putLittleEndian(header, 2835, 4);
    putLittleEndian(header, 0, 4);  // colours used
    putLittleEndian(header, 0, 4);  // important colours

    std::FILE* out = std::fopen(fileName.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    std::vector<std::uint8_t> row(rowBytes + padBytes, 0);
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
