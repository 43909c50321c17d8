#pragma once

#include <gtest/gtest.h>

#include <string>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

// ctest runs every test in a process of its own, several at once: the process
// number keeps their scratch files apart.
inline std::string scratchFilePath(const std::string& prefix, const std::string& name) {
#if defined(_WIN32)
    const int process = _getpid();
#else
    const int process = static_cast<int>(::getpid());
#endif
    return ::testing::TempDir() + prefix + std::to_string(process) + "_" + name + ".bmp";
}
