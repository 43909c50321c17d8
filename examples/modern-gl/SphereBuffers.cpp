#include "SphereBuffers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PackedVertex.h"
#include "Shaders.h"

namespace {

// GL takes a byte offset into the bound buffer where the fixed pipeline took
// a pointer into client memory.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

template <typename List>
void fillBuffer(GLenum target, GLuint buffer, const List& list) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(list.size() * sizeof(list[0])), list.data(),
                 GL_STATIC_DRAW);
}

// The outlines go to GL a slice of triangles at a time, so that a mesh of
// millions of triangles needs no second list of twice their size in memory.
constexpr std::size_t kTrianglesPerSlice = 65536;

void fillOutlineBuffer(GLuint buffer, const std::vector<std::uint32_t>& triangles) {
    const std::size_t triangleCount = triangles.size() / 3;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangleCount * 6 * sizeof(std::uint32_t)), nullptr,
                 GL_STATIC_DRAW);
    std::vector<std::uint32_t> slice;
    slice.reserve(std::min(triangleCount, kTrianglesPerSlice) * 6);
    for (std::size_t first = 0; first < triangleCount; first += kTrianglesPerSlice) {
        const std::size_t last = std::min(triangleCount, first + kTrianglesPerSlice);
        slice.clear();
        for (std::size_t t = first; t < last; ++t) {
            const std::uint32_t a = triangles[3 * t];
            const std::uint32_t b = triangles[3 * t + 1];
            const std::uint32_t c = triangles[3 * t + 2];
            slice.insert(slice.end(), {a, b, b, c, c, a});
        }
        glBufferSubData(
            GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * 6 * sizeof(std::uint32_t)),
            static_cast<GLsizeiptr>(slice.size() * sizeof(std::uint32_t)), slice.data());
    }
}

void drawElements(const SphereBuffers& buffers, GLenum mode, GLuint indexBuffer, GLsizei count) {
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(mode, count, GL_UNSIGNED_INT, bufferOffset(0));
    glBindVertexArray(0);
}

}  // namespace

SphereBuffers createSphereBuffers() {
    SphereBuffers buffers;
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.packedVertexBuffer);
    glGenBuffers(1, &buffers.triangleIndexBuffer);
    glGenBuffers(1, &buffers.edgeIndexBuffer);
    glGenBuffers(1, &buffers.outlineIndexBuffer);

    // The array records, for each attribute, the buffer bound to
    // GL_ARRAY_BUFFER at the moment of glVertexAttribPointer.
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.packedVertexBuffer);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, kPackedStride,
                          bufferOffset(kPackedPositionOffset));
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, kPackedStride,
                          bufferOffset(kPackedNormalOffset));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kPackedStride,
                          bufferOffset(kPackedTexCoordOffset));
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kNormalAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glBindVertexArray(0);
    return buffers;
}

void uploadSphere(const Sphere& sphere, SphereBuffers& buffers) {
    // The element buffer binding belongs to the vertex array, so bind that
    // first; the array buffer binding is global state and may come and go.
    glBindVertexArray(buffers.vertexArray);
    fillBuffer(GL_ARRAY_BUFFER, buffers.packedVertexBuffer, sphere.getPackedVertices());
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.edgeIndexBuffer, sphere.getEdgeIndices());
    fillOutlineBuffer(buffers.outlineIndexBuffer, sphere.getTriangleIndices());
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.triangleIndexBuffer, sphere.getTriangleIndices());
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffers.triangleIndexCount = static_cast<GLsizei>(sphere.getTriangleIndices().size());
    buffers.edgeIndexCount = static_cast<GLsizei>(sphere.getEdgeIndices().size());
    buffers.outlineIndexCount = static_cast<GLsizei>(sphere.getTriangleIndices().size() / 3 * 6);
}

void drawTriangles(const SphereBuffers& buffers, int renderMode) {
    switch (renderMode) {
        case 1:
            drawElements(buffers, GL_LINES, buffers.outlineIndexBuffer, buffers.outlineIndexCount);
            break;
        case 2:
            // Every corner of every triangle, as GL_POINT draws them.
            drawElements(buffers, GL_POINTS, buffers.triangleIndexBuffer,
                         buffers.triangleIndexCount);
            break;
        default:
            drawElements(buffers, GL_TRIANGLES, buffers.triangleIndexBuffer,
                         buffers.triangleIndexCount);
            break;
    }
}

void drawEdges(const SphereBuffers& buffers) {
    // The same positions as the triangles, read through the same array; only
    // the index list differs.
    drawElements(buffers, GL_LINES, buffers.edgeIndexBuffer, buffers.edgeIndexCount);
}
