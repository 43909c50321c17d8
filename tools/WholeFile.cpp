#include "WholeFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <streambuf>
#include <system_error>

#include "EarthImage.h"

namespace {

// The platform's file handle as a plain number: a HANDLE on Windows, a
// descriptor elsewhere. -1 is none: INVALID_HANDLE_VALUE, or no descriptor.
using Handle = std::intptr_t;
constexpr Handle kNoFile = -1;

}  // namespace

// Each side has createNew, writeAll and the steps that end a new file (flush
// it to the disk, close it, give it its name, remove it), each of which says
// whether it worked, with the system's words for why not in lastSystemReason.

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HANDLE asHandle(Handle value) {
    return reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
}

std::string lastSystemReason() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // The system's text ends with ".\r\n".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

long processNumber() {
    return static_cast<long>(GetCurrentProcessId());
}

Handle createNew(const std::string& path, bool* taken, std::string* reason) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        *reason = lastSystemReason();
    }
    return reinterpret_cast<Handle>(file);
}

bool writeAll(Handle file, const char* data, std::size_t size, std::string* reason) {
    while (size > 0) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
        DWORD written = 0;
        if (!WriteFile(asHandle(file), data, piece, &written, nullptr) || written == 0) {
            *reason = lastSystemReason();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool flushToDisk(Handle file) {
    return FlushFileBuffers(asHandle(file)) != 0;
}

bool closeFile(Handle file) {
    return CloseHandle(asHandle(file)) != 0;
}

// MoveFileEx replaces a file of the new name, as a rename elsewhere does.
bool renameOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void removeQuietly(const std::string& path) {
    DeleteFileA(path.c_str());
}

}  // namespace

#else  // POSIX

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

std::string lastSystemReason() {
    return std::generic_category().message(errno);
}

long processNumber() {
    return static_cast<long>(::getpid());
}

Handle createNew(const std::string& path, bool* taken, std::string* reason) {
    // O_EXCL: never an existing file, and never through a link of that name.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        *taken = errno == EEXIST;
        *reason = lastSystemReason();
    }
    return file;
}

bool writeAll(Handle file, const char* data, std::size_t size, std::string* reason) {
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(file), data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            *reason = lastSystemReason();
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool flushToDisk(Handle file) {
    // EINVAL: a file system that has nothing to synchronise.
    return ::fsync(static_cast<int>(file)) == 0 || errno == EINVAL;
}

bool closeFile(Handle file) {
    return ::close(static_cast<int>(file)) == 0;
}

bool renameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

}  // namespace

#endif

namespace {

// The reason is the first step's that failed.
bool syncAndClose(Handle file, std::string* reason) {
    const bool synced = flushToDisk(file);
    if (!synced) {
        *reason = lastSystemReason();
    }
    const bool closed = closeFile(file);
    if (synced && !closed) {
        *reason = lastSystemReason();
    }
    return synced && closed;
}

bool replaceFile(const std::string& from, const std::string& to, std::string* reason) {
    if (!renameOver(from, to)) {
        *reason = lastSystemReason();
        return false;
    }
    return true;
}

// A stream buffer that writes to the new file, remembering the first failure.
class NewFileBuffer : public std::streambuf {
public:
    explicit NewFileBuffer(Handle file) : file(file) {
        setp(buffer.data(), buffer.data() + buffer.size());
    }
    const std::string& failure() const { return reason; }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    // Pieces at least as large as the buffer go straight to the file.
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        if (count < static_cast<std::streamsize>(buffer.size())) {
            return std::streambuf::xsputn(data, count);
        }
        if (!drain() || !writeOut(data, static_cast<std::size_t>(count))) {
            return 0;
        }
        return count;
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const auto count = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer.data(), buffer.data() + buffer.size());
        return writeOut(buffer.data(), count);
    }

    bool writeOut(const char* data, std::size_t count) {
        if (!reason.empty()) {
            return false;
        }
        std::string system;
        if (count > 0 && !writeAll(file, data, count, &system)) {
            reason = "writing failed (" + system + ")";
            return false;
        }
        return true;
    }

    Handle file;
    std::array<char, std::size_t{1} << 16> buffer{};
    std::string reason;
};

// The new file beside the target: closed and removed when it goes, unless it
// has taken the target's name.
struct NewFileGuard {
    std::string path;
    Handle file = kNoFile;
    bool kept = false;
    ~NewFileGuard() {
        if (file != kNoFile) {
            closeFile(file);  // a file given up: whether it closed changes nothing
        }
        if (!path.empty() && !kept) {
            removeQuietly(path);
        }
    }
};

// Names very near the file system's limit (255 bytes on most) leave no room
// for the tail; their new file is named for the program instead.
constexpr std::size_t kLongestNamedStem = 200;

bool createBeside(const std::filesystem::path& target, NewFileGuard* guard, std::string* failure) {
    std::string stem = target.filename().string();
    if (stem.size() > kLongestNamedStem) {
        stem = "spheremesh";
    }
    const std::string prefix =
        (target.parent_path() / ("." + stem + ".part-" + std::to_string(processNumber()) + "-"))
            .string();
    std::string reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = prefix + std::to_string(attempt);
        bool taken = false;
        const Handle file = createNew(path, &taken, &reason);
        if (file != kNoFile) {
            guard->path = path;
            guard->file = file;
            return true;
        }
        if (!taken) {
            break;
        }
    }
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    *failure =
        "cannot create a new file in the folder " + quotedForTerminal(folder) + " (" + reason + ")";
    return false;
}

}  // namespace

bool writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string* failure) {
    NewFileGuard guard;
    if (!createBeside(std::filesystem::path(path), &guard, failure)) {
        return false;
    }
    {
        NewFileBuffer buffer(guard.file);
        std::ostream out(&buffer);
        write(out);
        out.flush();
        if (!out || !buffer.failure().empty()) {
            *failure = buffer.failure().empty() ? "writing failed" : buffer.failure();
            return false;
        }
    }
    const Handle file = guard.file;
    guard.file = kNoFile;
    std::string reason;
    if (!syncAndClose(file, &reason)) {
        *failure = "writing failed at the end (" + reason + ")";
        return false;
    }
    if (!replaceFile(guard.path, path, &reason)) {
        *failure = "cannot give the new file its name (" + reason + ")";
        return false;
    }
    guard.kept = true;
    return true;
}
