// Files that attack the reader through what they are rather than what they
// hold: things that are not files, sizes that only a sparse file can afford,
// and images that the process has no memory for. POSIX only: FIFOs, sparse
// files and address-space limits.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "Bmp.h"
#include "BmpBytes.h"
#include "Sanitizers.h"
#include "ScratchFile.h"

namespace {

std::string scratchPath(const std::string& name) {
    return scratchFilePath("bmp_hostile_", name);
}

// A bitmap file of `length` bytes that begins with `bytes`; the rest is a
// hole that costs no disk space.
bool writeSparseFile(const std::string& path, const ByteList& bytes, std::uintmax_t length) {
    if (!writeFile(path, bytes)) {
        return false;
    }
    std::error_code error;
    std::filesystem::resize_file(path, length, error);
    return !error;
}

std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// What became of a load in a child process: "loaded", the refusal message,
// or how the child ended when it said neither.
struct ChildLoad {
    bool finished = false;  // the child ended before the deadline
    std::string outcome;
};

// Loads `path` in a child process, so that a load that blocks or aborts
// cannot take the test with it. With `spareAddressSpace` > 0 the child may
// grow by only that many bytes of address space.
ChildLoad loadInChild(const std::string& path, std::size_t spareAddressSpace = 0) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {false, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (spareAddressSpace > 0) {
            const rlim_t limit = addressSpaceInUse() + spareAddressSpace;
            const rlimit cap{limit, limit};
            if (::setrlimit(RLIMIT_AS, &cap) != 0) {
                ::_exit(3);
            }
        }
        // Nothing may leave the child but its report: an exception that got
        // out would run the rest of the tests a second time.
        std::string outcome;
        try {
            Bmp image;
            outcome = image.load(path.c_str()) ? "loaded" : image.lastError;
        } catch (const std::exception& error) {
            outcome = std::string("threw ") + error.what();
        }
        const bool sent = ::write(channel[1], outcome.data(), outcome.size()) ==
                          static_cast<ssize_t>(outcome.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    ChildLoad result;
    if (child < 0) {
        ::close(channel[0]);
        result.outcome = "no child";
        return result;
    }
    // Everything the child says, until it closes its end or time runs out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got <= 0) {
            result.finished = true;
            break;
        }
        result.outcome.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    if (!result.finished) {
        ::kill(child, SIGKILL);
        result.outcome = "still loading after 10 s";
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (result.finished && WIFSIGNALED(status)) {
        result.outcome = "child killed by signal " + std::to_string(WTERMSIG(status));
    } else if (result.finished && WEXITSTATUS(status) != 0) {
        result.outcome = "child failed with status " + std::to_string(WEXITSTATUS(status));
    }
    return result;
}

TEST(BmpHostileFile, OnlyRegularFilesAreReadAndNothingWaits) {
    const std::string fifo = scratchPath("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a FIFO with no writer", fifo},
        {"a directory", ::testing::TempDir()},
        {"a character device", "/dev/null"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ChildLoad load = loadInChild(test.path);
        EXPECT_TRUE(load.finished);
        EXPECT_EQ(load.outcome, "The BMP file is not a regular file.");
    }
    std::remove(fifo.c_str());
}

TEST(BmpHostileFile, MemoryIsBoundedByTheFileNotByItsHeader) {
    // An RLE8 header claiming 16383 x 16384 (256 MB) over a two-byte stream,
    // which can give 255 bytes at most.
    const ByteList rle = rleFileClaiming(16383, 16384);
    ASSERT_EQ(rle.size(), 56U);
    const std::string rlePath = scratchPath("rle_claim");
    ASSERT_TRUE(writeFile(rlePath, rle));
    Bmp refused;
    EXPECT_FALSE(refused.load(rlePath.c_str()));
    EXPECT_EQ(refused.lastError, "The pixel data is shorter than the image.");
    std::remove(rlePath.c_str());

    // A 1 x 1 image at the start of a 2 GiB file: its buffers hold the one
    // stored row, and the pad byte behind the pixel stays zero.
    BmpHeader tiny;
    tiny.width = 1;
    tiny.height = 1;
    const std::string sparsePath = scratchPath("sparse_tail");
    ASSERT_TRUE(writeSparseFile(sparsePath, makeBmp(tiny, {0x10, 0x20, 0x30, 0xEE}), INT32_MAX));
    Bmp image;
    ASSERT_TRUE(image.load(sparsePath.c_str())) << image.lastError;
    EXPECT_EQ(image.pixels, (Bmp::Bytes{0x10, 0x20, 0x30, 0x00}));
    EXPECT_EQ(image.pixelsRgb, (Bmp::Bytes{0x30, 0x20, 0x10}));
    std::remove(sparsePath.c_str());
}

TEST(BmpHostileFile, OutOfMemoryIsARefusal) {
#if defined(UVSPHERE_ASAN)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so no limit can be set";
#endif
    // Headers that pass every check over files that really hold their data
    // (as holes), for an image of 256 MB, which a child limited to 64 MB more
    // address space cannot have.
    struct Case {
        const char* name;
        std::uint32_t compression;
        std::uintmax_t storedBytes;
    };
    const Case cases[] = {
        {"uncompressed", 0, std::uintmax_t{16384} * 16384},  // rows of 16383 and a pad byte
        {"RLE8 over 4 MB of end-of-line escapes", 1, std::uintmax_t{4} << 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BmpHeader header;
        header.width = 16383;
        header.height = 16384;
        header.bitCount = 8;
        header.compression = test.compression;
        const ByteList headerBytes = makeBmp(header, {});
        const std::string path = scratchPath("no_memory");
        ASSERT_TRUE(writeSparseFile(path, headerBytes, headerBytes.size() + test.storedBytes));
        const ChildLoad load = loadInChild(path, std::size_t{64} << 20);
        EXPECT_TRUE(load.finished);
        EXPECT_EQ(load.outcome, "The image is too large.");
        std::remove(path.c_str());
    }
}

}  // namespace
