#pragma once

// What the fuzz targets share: each input becomes a file that the code under
// test opens by name, and a broken promise ends the run.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One in-memory file for the whole run, rewritten for every input, so the
// reader goes through its real open/seek/read path without touching disk.
// Returns its path.
inline const std::string& writeInputFile(const std::uint8_t* data, std::size_t size) {
    static const int descriptor = memfd_create("fuzz-input", 0);
    check(descriptor >= 0);
    check(ftruncate(descriptor, 0) == 0);
    check(pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size));
    static const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    return path;
}
