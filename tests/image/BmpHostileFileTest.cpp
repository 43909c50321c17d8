// Files that attack the reader through what they are rather than what they
// hold: things that are not files. POSIX only, for its FIFOs.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "Bmp.h"
#include "ScratchFile.h"

namespace {

std::string scratchPath(const std::string& name) {
    return scratchFilePath("bmp_hostile_", name);
}

// What became of a load in a child process: "loaded", the refusal message,
// or how the child ended when it said neither.
struct ChildLoad {
    bool finished = false;  // the child ended before the deadline
    std::string outcome;
};

// Loads `path` in a child process, so that a load that blocks or aborts
// cannot take the test with it.
ChildLoad loadInChild(const std::string& path) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {false, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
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

}  // namespace
