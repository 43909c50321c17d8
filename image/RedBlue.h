#pragma once

#include <cstddef>
#include <cstdint>

// B,G,R to R,G,B: reads `length` bytes of 24-bit pixels (a multiple of 3)
// from `source` once and writes them to `turned` with the first and third
// byte of every pixel exchanged, and, unless `copy` is null, to `copy` as
// they are. The ranges do not overlap.
//
// Two versions of the same exchange, both in every build so that the tests
// can hold one against the other: the plain loop, and the fastest version
// this build has (16-byte steps with SSE2 on x86, the plain loop elsewhere).
void exchangeRedBlue24Plain(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                            std::size_t length);
void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                       std::size_t length);
