#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 of a byte range as 64 lower-case hex digits; the conformance test
// compares decoded images with published digests through it.
std::string sha256Hex(const std::uint8_t* data, std::size_t size);
