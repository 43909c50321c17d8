#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

// ctest runs every test in a process of its own, several at once: the process
// number keeps their scratch files apart.
inline std::string scratchFilePath(const std::string& prefix, const std::string& name) {
    return ::testing::TempDir() + prefix + std::to_string(::getpid()) + "_" + name + ".bmp";
}
