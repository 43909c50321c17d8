#pragma once

#include <cstddef>

// One entry of Sphere::getPackedVertices(), the interleaved list that the
// filled drawing reads: 8 floats, 32 bytes, one entry per vertex in vertex
// order. The offsets and the stride below are the one description of that
// layout, for the sphere's own drawing and for any program that hands the
// list to GL.
struct PackedVertex {
    float position[3];  // x, y, z
    float normal[3];    // nx, ny, nz
    float texCoord[2];  // s, t
};

// Byte distance from one entry to the next: GL's stride.
inline constexpr int kPackedStride = static_cast<int>(sizeof(PackedVertex));
// Floats per entry.
inline constexpr std::size_t kPackedFloats = sizeof(PackedVertex) / sizeof(float);
// Byte offsets of the attributes inside an entry.
inline constexpr std::size_t kPackedPositionOffset = offsetof(PackedVertex, position);
inline constexpr std::size_t kPackedNormalOffset = offsetof(PackedVertex, normal);
inline constexpr std::size_t kPackedTexCoordOffset = offsetof(PackedVertex, texCoord);

static_assert(kPackedStride == 32 && kPackedFloats == 8, "an entry is 8 floats, 32 bytes");
static_assert(kPackedPositionOffset == 0 && kPackedNormalOffset == 12 &&
                  kPackedTexCoordOffset == 24,
              "position, normal and s/t follow one another without padding");
