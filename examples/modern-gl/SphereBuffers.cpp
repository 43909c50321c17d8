#include "SphereBuffers.h"

#include <cstddef>
#include <cstdint>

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

}  // namespace

SphereBuffers createSphereBuffers() {
    SphereBuffers buffers;
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.packedVertexBuffer);
    glGenBuffers(1, &buffers.triangleIndexBuffer);
    glGenBuffers(1, &buffers.edgeIndexBuffer);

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
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.triangleIndexBuffer, sphere.getTriangleIndices());
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffers.triangleIndexCount = static_cast<GLsizei>(sphere.getTriangleIndices().size());
    buffers.edgeIndexCount = static_cast<GLsizei>(sphere.getEdgeIndices().size());
}

void drawTriangles(const SphereBuffers& buffers) {
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.triangleIndexBuffer);
    glDrawElements(GL_TRIANGLES, buffers.triangleIndexCount, GL_UNSIGNED_INT, bufferOffset(0));
    glBindVertexArray(0);
}

void drawEdges(const SphereBuffers& buffers) {
    // The same positions as the triangles, read through the same array; only
    // the index list differs.
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.edgeIndexBuffer);
    glDrawElements(GL_LINES, buffers.edgeIndexCount, GL_UNSIGNED_INT, bufferOffset(0));
    glBindVertexArray(0);
}
