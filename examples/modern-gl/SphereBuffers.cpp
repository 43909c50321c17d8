#include "SphereBuffers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PackedVertex.h"
#include "Shaders.h"

#if defined(__EMSCRIPTEN__)
// WebGL 2 reads a buffer back (getBufferSubData) and Emscripten has the
// call, but the GLES 3.0 header does not declare it.
extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);
#endif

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

void setOutlineBufferSize(SphereBuffers& buffers, std::size_t triangleCount) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.outlineIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangleCount * 6 * sizeof(std::uint32_t)), nullptr,
                 GL_STATIC_DRAW);
    buffers.outlineIndexCount = static_cast<GLsizei>(triangleCount * 6);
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

void deleteSphereBuffers(SphereBuffers& buffers) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    const GLuint names[] = {buffers.packedVertexBuffer, buffers.triangleIndexBuffer,
                            buffers.edgeIndexBuffer, buffers.outlineIndexBuffer};
    glDeleteBuffers(4, names);
    buffers = SphereBuffers{};
}

void uploadSphere(const Sphere& sphere, SphereBuffers& buffers) {
    // The element buffer binding belongs to the vertex array, so bind that
    // first; the array buffer binding is global state and may come and go.
    glBindVertexArray(buffers.vertexArray);
    fillBuffer(GL_ARRAY_BUFFER, buffers.packedVertexBuffer, sphere.getPackedVertices());
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.edgeIndexBuffer, sphere.getEdgeIndices());
    setOutlineBufferSize(buffers, 0);
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.triangleIndexBuffer, sphere.getTriangleIndices());
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffers.triangleIndexCount = static_cast<GLsizei>(sphere.getTriangleIndices().size());
    buffers.edgeIndexCount = static_cast<GLsizei>(sphere.getEdgeIndices().size());
}

void makeOutlines(SphereBuffers& buffers) {
    const std::size_t triangleCount = static_cast<std::size_t>(buffers.triangleIndexCount) / 3;
    glBindVertexArray(buffers.vertexArray);
    setOutlineBufferSize(buffers, triangleCount);
    // Read through the copy binding, which WebGL allows for an element buffer.
    glBindBuffer(GL_COPY_READ_BUFFER, buffers.triangleIndexBuffer);
    const std::size_t sliceTriangles = std::min(triangleCount, kTrianglesPerSlice);
    std::vector<std::uint32_t> triangles(sliceTriangles * 3);
    std::vector<std::uint32_t> outlines(sliceTriangles * 6);
    for (std::size_t first = 0; first < triangleCount; first += kTrianglesPerSlice) {
        const std::size_t count = std::min(triangleCount - first, kTrianglesPerSlice);
        glGetBufferSubData(
            GL_COPY_READ_BUFFER, static_cast<GLintptr>(first * 3 * sizeof(std::uint32_t)),
            static_cast<GLsizeiptr>(count * 3 * sizeof(std::uint32_t)), triangles.data());
        // Each triangle a, b, c as the segments a-b, b-c, c-a.
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t* corner = &triangles[3 * t];
            std::uint32_t* segments = &outlines[6 * t];
            segments[0] = corner[0];
            segments[1] = corner[1];
            segments[2] = corner[1];
            segments[3] = corner[2];
            segments[4] = corner[2];
            segments[5] = corner[0];
        }
        glBufferSubData(
            GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * 6 * sizeof(std::uint32_t)),
            static_cast<GLsizeiptr>(count * 6 * sizeof(std::uint32_t)), outlines.data());
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindVertexArray(0);
}

void dropOutlines(SphereBuffers& buffers) {
    glBindVertexArray(buffers.vertexArray);
    setOutlineBufferSize(buffers, 0);
    glBindVertexArray(0);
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
