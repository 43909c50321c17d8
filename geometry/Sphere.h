#pragma once

// Sphere: one UV-sphere mesh, generated on the CPU and drawn with client-side
// vertex arrays of OpenGL 1.1.
//
// What it makes, once in the constructor (again on generateSmooth or
// generateFaceted):
// - positions, normals and texture coordinates per vertex, in three lists;
// - triangles for the filled surface and line segments for the wire overlay,
//   as 32-bit vertex numbers;
// - an interleaved copy of the vertex attributes, laid out as PackedVertex.h
//   says (8 floats, 32 bytes per vertex).
// Smooth: (stackCount + 1) rings of (sectorCount + 1) vertices, the last of
// each ring repeating the first with s = 1, and radial normals. Faceted:
// every face has its own copies of its corners, all with the face's normal.
//
// Conventions: generated about the Z axis, ring 0 at the +Z pole, then turned
// by a quarter turn so that the poles lie on the up axis: 1 = X, 3 = Z, any
// other value Y. Triangles wind counter-clockwise seen from outside, normals
// point out (until reverseNormals). s runs from 0 to 1 with the sector angle,
// t from 0 at the pole the up axis points to, to 1 at the other. Single
// precision throughout. The accessors give the parameters as they were given;
// the report names the axis the mesh was turned to.
//
// Limits: a mesh is made for a radius from FLT_MIN to FLT_MAX and counts of
// at least 1 with at most kMaxVertexCount (268,435,455) vertices, for
// instance 14350 x 18704 smooth, 262657 x 256 faceted or 89478485 sectors of
// one stack. Any other radius (zero, negative, subnormal, infinite, not a
// number) or counts give an empty mesh, decided before any list grows, and
// the report shows the parameters as given with counts of 0. Faceted faces
// whose cross product is not longer than 1e-6 get the zero normal: at
// 36 x 18 the faces by the poles lose theirs below a radius of about 0.015,
// every face below about 0.0055.
//
// What it does not do: set any GL state but what its two drawing operations
// name, use buffer objects or shaders, read or write files, or print anything
// but the report it is asked for. Running out of memory while the lists grow
// is not caught. No locking: change a sphere from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <vector>

#include "PackedVertex.h"

class Sphere {
public:
    // The most vertices a mesh may have: (2^31 - 1) / 8, so that every list,
    // the packed one of 8 floats per vertex included, counts its elements in
    // a 32-bit signed int, as GL's draw calls and the report take them.
    static constexpr std::uint32_t kMaxVertexCount = 268435455;

    // The vertices that counts of at least 1 make: one per grid point smooth;
    // faceted, 3 per face of the two pole stacks and 4 per face of those
    // between (a single stack counts as a first stack). In 64 bits, where the
    // products of two int counts fit, so as to be held against kMaxVertexCount.
    static constexpr std::uint64_t vertexCountFor(int sectorCount, int stackCount,
                                                  bool smoothShading) {
        const auto s = static_cast<std::uint64_t>(sectorCount);
        const auto t = static_cast<std::uint64_t>(stackCount);
        if (smoothShading) {
            return (s + 1) * (t + 1);
        }
        return t == 1 ? 3 * s : 2 * s * (2 * t - 1);
    }

    // Generates the mesh at once. Counts of 1 or 2 give the open or flat
    // shapes they describe.
    Sphere(float radius, int sectorCount, int stackCount, bool smoothShading, int upAxis);

    // Rebuild the whole mesh: one vertex per grid point with the radial normal.
    // getSmoothShading() and the report say true from then on.
    void generateSmooth();
    // Rebuild the whole mesh: every face owns copies of its corners, each
    // carrying the face's normal. getSmoothShading() says false from then on.
    void generateFaceted();

    // Turn the mesh inside out: negate every normal, reverse every triangle.
    void reverseNormals();

    // The eleven-line report of parameters and list sizes.
    void printReport(std::ostream& out = std::cout) const;

    // Draw the triangles from the interleaved list, with the caller's
    // colour, material, lighting and texture.
    void drawFilled() const;
    // Draw the triangles pushed back by a polygon offset, then the wire
    // segments unlit and untextured in lineColor (four floats, RGBA).
    void drawFilledWithEdges(const float* lineColor) const;

    // Unit normal of the triangle P, Q, R (counter-clockwise faces point at
    // the viewer), or (0, 0, 0) for a degenerate triangle.
    static std::vector<float> faceNormal(float x1, float y1, float z1, float x2, float y2, float z2,
                                         float x3, float y3, float z3);

    float getRadius() const { return radius; }
    int getSectorCount() const { return sectorCount; }
    int getStackCount() const { return stackCount; }
    bool getSmoothShading() const { return smoothShading; }
    int getUpAxis() const { return upAxis; }
    // The axis the mesh was turned to, "X", "Y" or "Z": only 3 leaves it about Z.
    const char* getUpAxisName() const { return upAxis == 1 ? "X" : upAxis == 3 ? "Z" : "Y"; }
    int getPackedStride() const { return packedStride; }

    // Element counts, taken as 32-bit unsigned, per vertex, normal, texture
    // coordinate pair, index and triangle.
    std::uint32_t getVertexCount() const {
        return static_cast<std::uint32_t>(vertexCoords.size()) / 3;
    }
    std::uint32_t getNormalCount() const {
        return static_cast<std::uint32_t>(normalCoords.size()) / 3;
    }
    std::uint32_t getTexCoordCount() const {
        return static_cast<std::uint32_t>(texCoords.size()) / 2;
    }
    std::uint32_t getIndexCount() const {
        return static_cast<std::uint32_t>(triangleIndices.size());
    }
    std::uint32_t getTriangleCount() const { return getIndexCount() / 3; }

    const std::vector<float>& getVertexCoords() const { return vertexCoords; }
    const std::vector<float>& getNormalCoords() const { return normalCoords; }
    const std::vector<float>& getTexCoords() const { return texCoords; }
    const std::vector<std::uint32_t>& getTriangleIndices() const { return triangleIndices; }
    const std::vector<std::uint32_t>& getEdgeIndices() const { return edgeIndices; }
    const std::vector<float>& getPackedVertices() const { return packedVertices; }

private:
    void clearMesh();
    void sizeMesh(std::size_t vertices, std::size_t triangles, std::size_t segments);

    float radius;
    int sectorCount;
    int stackCount;
    bool smoothShading;
    int upAxis;
    std::vector<float> vertexCoords;
    std::vector<float> normalCoords;
    std::vector<float> texCoords;
    std::vector<std::uint32_t> triangleIndices;
    std::vector<std::uint32_t> edgeIndices;
    std::vector<float> packedVertices;
    int packedStride;
};
