/*
 * Helpers for tests that read a Sphere's mesh through its getters. Some lift vertices and
 * triangles out of the flat lists as Vec3 values, others compare floats by their bits, and the
 * rest check the printed report against the lists. The accessors do no range checks, so callers
 * must pass vertex and triangle numbers that exist.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Sphere.h"

// Small vector helpers for reading a mesh in the tests.
struct Vec3 {
    float x, y, z;
};

inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

// Vertex k occupies floats 3k to 3k + 2, so vertex 2 starts at float 6. Widening k first keeps the
// product from wrapping at 32 bits.
inline Vec3 positionOf(const Sphere& sphere, std::uint32_t k) {
    const std::vector<float>& v = sphere.getVertexCoords();
    const std::size_t first = 3 * std::size_t{k};
    return {v[first], v[first + 1], v[first + 2]};
}

inline Vec3 normalOf(const Sphere& sphere, std::uint32_t k) {
    const std::vector<float>& n = sphere.getNormalCoords();
    const std::size_t first = 3 * std::size_t{k};
    return {n[first], n[first + 1], n[first + 2]};
}

// Normal of triangle t by its corners' order, scaled by twice its area.
inline Vec3 windingNormal(const Sphere& sphere, std::size_t t) {
    const std::vector<std::uint32_t>& idx = sphere.getTriangleIndices();
    const Vec3 a = positionOf(sphere, idx[3 * t]);
    const Vec3 b = positionOf(sphere, idx[3 * t + 1]);
    const Vec3 c = positionOf(sphere, idx[3 * t + 2]);
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1): counter-clockwise order points at the
    // viewer, and length 1 is twice the area of one half. A triangle without area gives the zero
    // vector.
    return cross(b - a, c - a);
}

// Mean of the three corners. On a sphere around the origin it points outward, so the sign of its
// dot product with a normal tells which side the normal faces.
inline Vec3 centroid(const Sphere& sphere, std::size_t t) {
    const std::vector<std::uint32_t>& idx = sphere.getTriangleIndices();
    const Vec3 sum = positionOf(sphere, idx[3 * t]) + positionOf(sphere, idx[3 * t + 1]) +
                     positionOf(sphere, idx[3 * t + 2]);
    return {sum.x / 3, sum.y / 3, sum.z / 3};
}

// Bit-for-bit comparison, so that -0 and +0, or NaNs of different payloads,
// are told apart.
inline std::uint32_t bitsOf(float value) {
    static_assert(sizeof(float) == sizeof(std::uint32_t), "float is 32 bits");
    std::uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; reading it through a cast
    // pointer would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline bool sameBits(float a, float b) {
    return bitsOf(a) == bitsOf(b);
}

// Both pointers must have count readable floats. A count of 0 compares equal without reading
// either.
inline bool sameBits(const float* a, const float* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!sameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    // The sizes are compared first, so the element loop cannot run past the shorter list.
    return a.size() == b.size() && sameBits(a.data(), b.data(), a.size());
}

inline std::string reportOf(const Sphere& sphere) {
    std::ostringstream out;
    sphere.printReport(out);
    return out.str();
}

// The value after a label of the report, to the end of its line.
inline std::string reportValue(const Sphere& sphere, const std::string& label) {
    const std::string report = reportOf(sphere);
    const std::size_t at = report.find(label);
    // Returning a text instead of failing here lets the caller's EXPECT_EQ print which label was
    // missing.
    if (at == std::string::npos) {
        return "(no line " + label + ")";
    }
    const std::size_t from = at + label.size();
    // For "Triangle Count: 80" at the start, from is 16 and the newline is at 18, giving "80".
    // Without a newline the length is huge and substr stops at the end of the report.
    return report.substr(from, report.find('\n', from) - from);
}

// The report's counts are those of the lists the sphere holds.
inline void expectReportCountsTheLists(const Sphere& sphere) {
    EXPECT_EQ(reportValue(sphere, "Triangle Count: "),
              std::to_string(sphere.getTriangleIndices().size() / 3));
    // The leading spaces belong to the label, so these checks also hold the report to its column
    // alignment.
    EXPECT_EQ(reportValue(sphere, "   Index Count: "),
              std::to_string(sphere.getTriangleIndices().size()));
    EXPECT_EQ(reportValue(sphere, "  Vertex Count: "),
              std::to_string(sphere.getVertexCoords().size() / 3));
    EXPECT_EQ(reportValue(sphere, "  Normal Count: "),
              std::to_string(sphere.getNormalCoords().size() / 3));
    // Texture coordinates have two floats per vertex, where positions and normals have three.
    EXPECT_EQ(reportValue(sphere, "TexCoord Count: "),
              std::to_string(sphere.getTexCoords().size() / 2));
}

inline bool meshIsEmpty(const Sphere& sphere) {
    return sphere.getVertexCoords().empty() && sphere.getNormalCoords().empty() &&
           sphere.getTexCoords().empty() && sphere.getPackedVertices().empty() &&
           sphere.getTriangleIndices().empty() && sphere.getEdgeIndices().empty();
}
