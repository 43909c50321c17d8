#pragma once

#include <cstdint>
#include <iostream>
#include <vector>

#include "PackedVertex.h"

// One UV-sphere mesh: positions, normals and texture coordinates per vertex,
// triangles for the filled surface, line segments for the wire overlay, and
// an interleaved copy of the attributes (position, normal, s/t: 8 floats,
// 32 bytes per vertex) that the filled drawing reads.
//
// The mesh is generated about the Z axis and then turned so that the poles
// lie on the up axis (1 = X, 2 = Y, 3 = Z).
class Sphere {
public:
    // The most vertices a mesh may have: (2^31 - 1) / 8, so that every list,
    // the packed one of 8 floats per vertex included, counts its elements in
    // a 32-bit signed int, as GL's draw calls and the report take them.
    static constexpr std::uint32_t kMaxVertexCount = 268435455;

    // Generates the mesh at once. A sector or stack count below 1 gives an
    // empty mesh; counts of 1 or 2 give the open or flat shapes they describe.
    Sphere(float radius, int sectorCount, int stackCount, bool smoothShading, int upAxis);

    // Rebuild the whole mesh: one vertex per grid point with the radial normal.
    void generateSmooth();
    // Rebuild the whole mesh: every face owns copies of its corners, each
    // carrying the face's normal.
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
    int getPackedStride() const { return packedStride; }

    std::uint32_t getVertexCount() const;
    std::uint32_t getNormalCount() const;
    std::uint32_t getTexCoordCount() const;
    std::uint32_t getIndexCount() const;
    std::uint32_t getTriangleCount() const;

    const std::vector<float>& getVertexCoords() const { return vertexCoords; }
    const std::vector<float>& getNormalCoords() const { return normalCoords; }
    const std::vector<float>& getTexCoords() const { return texCoords; }
    const std::vector<std::uint32_t>& getTriangleIndices() const { return triangleIndices; }
    const std::vector<std::uint32_t>& getEdgeIndices() const { return edgeIndices; }
    const std::vector<float>& getPackedVertices() const { return packedVertices; }

private:
    void clearMesh();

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
