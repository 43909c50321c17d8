// The one place that knows how each platform opens and reads a file: the
// POSIX side (Linux, macOS) and the Win32 side, with the same behaviour.
// Each side closes, opens (regular files only) and has readOnce: one read of
// at most `count` bytes at `offset`, which gives the number of bytes read, 0
// at the end of the file or -1 on an error. readAt, below both, is shared,
// and so is readPieces but on Linux, which reads scattered pieces at once.

#if !defined(_WIN32)
// Before any system header: 64-bit file offsets on 32-bit POSIX systems too.
// (The name is the C library's own switch.)
#define _FILE_OFFSET_BITS 64  // NOLINT(bugprone-reserved-identifier)
#endif

#include "InputFile.h"

#include <algorithm>

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HANDLE asHandle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
}

// ReadFile takes a 32-bit count.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

std::int64_t readOnce(std::intptr_t handle, std::uint8_t* destination, std::size_t count,
                      std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFU);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const auto wanted = static_cast<DWORD>(std::min(count, kLargestRead));
    DWORD got = 0;
    if (!ReadFile(asHandle(handle), destination, wanted, &got, &position)) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
}

}  // namespace

InputFile::~InputFile() {
    if (asHandle(handle) != INVALID_HANDLE_VALUE) {
        CloseHandle(asHandle(handle));
    }
}

InputFile::Opened InputFile::open(const char* path) {
    if (path == nullptr || asHandle(handle) != INVALID_HANDLE_VALUE) {
        return Opened::failed;
    }
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A directory cannot be opened as a file at all: say what it is.
        const DWORD attributes = GetFileAttributesA(path);
        const bool directory =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return directory ? Opened::notRegular : Opened::failed;
    }
    // Pipes and character devices (NUL, CON, COM1) are not disk files. The
    // basic information has the attributes without the volume's serial
    // number, which under Wine costs some 0.5 ms to look up.
    FILE_BASIC_INFO information{};
    const bool regular =
        GetFileType(file) == FILE_TYPE_DISK &&
        GetFileInformationByHandleEx(file, FileBasicInfo, &information, sizeof information) &&
        (information.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    LARGE_INTEGER length{};
    if (!regular || !GetFileSizeEx(file, &length)) {
        CloseHandle(file);
        return regular ? Opened::failed : Opened::notRegular;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    size = length.QuadPart;
    return Opened::yes;
}

#else  // POSIX

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/uio.h>

#include <array>
#endif

#include <cerrno>

static_assert(sizeof(off_t) >= 8, "file offsets must be 64-bit");

namespace {

std::int64_t readOnce(std::intptr_t handle, std::uint8_t* destination, std::size_t count,
                      std::int64_t offset) {
    for (;;) {
        const ssize_t got =
            ::pread(static_cast<int>(handle), destination, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

}  // namespace

InputFile::~InputFile() {
    if (handle >= 0) {
        ::close(static_cast<int>(handle));
    }
}

InputFile::Opened InputFile::open(const char* path) {
    if (path == nullptr || handle >= 0) {
        return Opened::failed;
    }
    // Without O_NONBLOCK a FIFO would wait here for a writer, for ever; a
    // regular file reads the same either way. O_NOCTTY: a terminal named
    // here does not become the process's controlling terminal.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Opened::failed;
    }
    struct stat status {};
    const bool known = ::fstat(descriptor, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return known ? Opened::notRegular : Opened::failed;
    }
    handle = descriptor;
    size = status.st_size;
    return Opened::yes;
}

#if defined(__linux__)

bool InputFile::readPieces(const Piece* pieces, std::size_t count, std::int64_t offset) const {
    if (offset < 0 || count > kMostPieces) {
        return false;
    }
    std::array<iovec, kMostPieces> vectors{};
    std::size_t left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        vectors[i] = {pieces[i].destination, pieces[i].length};
        left += pieces[i].length;
    }
    iovec* next = vectors.data();
    int nextCount = static_cast<int>(count);
    while (left > 0) {
        const ssize_t got =
            ::preadv(static_cast<int>(handle), next, nextCount, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        auto done = static_cast<std::size_t>(got);
        left -= done;
        offset += got;
        // Step over the pieces now full; a short read stops inside one.
        while (nextCount > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --nextCount;
        }
        if (nextCount > 0) {
            next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    return true;
}

#endif

#endif  // POSIX

std::int64_t InputFile::readAt(std::uint8_t* destination, std::size_t count,
                               std::int64_t offset) const {
    if (offset < 0) {
        return -1;
    }
    std::size_t total = 0;
    while (total < count) {
        const std::int64_t got = readOnce(handle, destination + total, count - total,
                                          offset + static_cast<std::int64_t>(total));
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

#if !defined(__linux__)

bool InputFile::readPieces(const Piece* pieces, std::size_t count, std::int64_t offset) const {
    if (count > kMostPieces) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto length = static_cast<std::int64_t>(pieces[i].length);
        if (readAt(pieces[i].destination, pieces[i].length, offset) != length) {
            return false;
        }
        offset += length;
    }
    return true;
}

#endif
