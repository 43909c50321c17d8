#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// B,G,R to R,G,B: reads `length` bytes of 24-bit pixels (a multiple of 3)
// from `source` and writes them to `turned`, which does not overlap it, with
// the first and third byte of every pixel exchanged. This is the fastest
// version that this build has and this processor runs.
void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* turned, std::size_t length);

// Every version of that exchange that this build has and this processor
// runs, the plain loop first and the fastest last, so that the tests can hold
// each one against the others.
struct RedBlueVersion {
    const char* name;
    void (*exchange)(const std::uint8_t* source, std::uint8_t* turned, std::size_t length);
};
std::vector<RedBlueVersion> redBlueVersions();
