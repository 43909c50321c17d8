#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

inline Vec3 positionOf(const Sphere& sphere, std::uint32_t k) {
    const std::vector<float>& v = sphere.getVertexCoords();
    return {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}

inline Vec3 normalOf(const Sphere& sphere, std::uint32_t k) {
    const std::vector<float>& n = sphere.getNormalCoords();
    return {n[3 * k], n[3 * k + 1], n[3 * k + 2]};
}

// Normal of triangle t by its corners' order, scaled by twice its area.
inline Vec3 windingNormal(const Sphere& sphere, std::size_t t) {
    const std::vector<std::uint32_t>& idx = sphere.getTriangleIndices();
    const Vec3 a = positionOf(sphere, idx[3 * t]);
    const Vec3 b = positionOf(sphere, idx[3 * t + 1]);
    const Vec3 c = positionOf(sphere, idx[3 * t + 2]);
    return cross(b - a, c - a);
}

inline Vec3 centroid(const Sphere& sphere, std::size_t t) {
    const std::vector<std::uint32_t>& idx = sphere.getTriangleIndices();
    const Vec3 sum = positionOf(sphere, idx[3 * t]) + positionOf(sphere, idx[3 * t + 1]) +
                     positionOf(sphere, idx[3 * t + 2]);
    return {sum.x / 3, sum.y / 3, sum.z / 3};
}

// Bit-for-bit comparison, so that -0 and +0 or two NaNs are told apart.
inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
