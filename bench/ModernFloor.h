#pragma once

#include <cstdint>
#include <vector>

#include "CoreGl.h"
#include "Matrices.h"

// The floor of spheremodern's benchmarks: the same three spheres' triangles
// and edges, with every mesh in one vertex buffer and every index list in one
// element buffer, drawn with the plainest shaders there are (spheremodern's
// wire program: position through one matrix, one flat colour). It needs a
// current core-profile context, and takes the fixed GL state (depth test,
// culling, clear values) as it finds it.
class FloorScene {
public:
    // What one mesh brings: its packed vertices (8 floats each, position first)
    // and its two index lists.
    struct Mesh {
        const std::vector<float>* packedVertices;
        const std::vector<std::uint32_t>* triangleIndices;
        const std::vector<std::uint32_t>* edgeIndices;
    };

    // Uploads `left` and `middle` (the middle one is also drawn on the right).
    // The lists may be dropped afterwards: GL holds the copies.
    FloorScene(const Mesh& left, const Mesh& middle);
    ~FloorScene();
    FloorScene(const FloorScene&) = delete;
    FloorScene& operator=(const FloorScene&) = delete;

    bool ready() const { return program != 0; }
    std::int64_t uploadedBytes() const { return bytes; }

    // Clear, the left and middle spheres with their edges, the right one
    // filled, as spheremodern's start view (unturned, 4 units away), then swap.
    void drawFrame(const Matrix4& projection) const;

private:
    struct Draw {
        GLenum mode = GL_TRIANGLES;
        GLsizei count = 0;
        std::size_t firstByte = 0;
        GLint baseVertex = 0;
    };
    void draw(const Draw& what) const;

    GLuint program = 0;
    GLint modelViewProjection = -1;
    GLint colour = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    Draw leftTriangles, leftEdges, middleTriangles, middleEdges;
    std::int64_t bytes = 0;
};
