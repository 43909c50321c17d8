/*
 * Packs two meshes into one vertex buffer and one index buffer, then draws three spheres from
 * them. The constructor works out where each of the four index lists starts and which vertex its
 * indices count from, and uploads everything under one vertex array. drawFrame reads those records
 * back through draw, changing only the matrix and colour between calls. Construction, drawing and
 * destruction all need the same GL context current.
 */
#include "ModernFloor.h"

#include <iostream>

#include "PackedVertex.h"
#include "SceneConstants.h"
#include "Shaders.h"

namespace {

template <typename Value>
std::size_t bytesOf(const std::vector<Value>& list) {
    return list.size() * sizeof(Value);
}

}  // namespace

FloorScene::FloorScene(const Mesh& left, const Mesh& middle) {
    // spheremodern's wire program is the plainest there is: one matrix, one colour.
    const EdgeProgram plain = buildEdgeProgram(std::cerr);
    program = plain.program;
    // With no program nothing is uploaded: the buffer names stay 0 and ready() reports false.
    if (program == 0) {
        return;
    }
    modelViewProjection = plain.modelViewProjection;
    colour = plain.colour;

    // Both meshes side by side in each buffer; the draws find theirs by offset.
    const std::size_t leftVertexBytes = bytesOf(*left.packedVertices);
    const std::size_t vertexBytes = leftVertexBytes + bytesOf(*middle.packedVertices);
    const std::vector<std::uint32_t>* indexLists[] = {left.triangleIndices, left.edgeIndices,
                                                      middle.triangleIndices, middle.edgeIndices};
    Draw* draws[] = {&leftTriangles, &leftEdges, &middleTriangles, &middleEdges};
    std::size_t indexBytes = 0;
    for (int list = 0; list < 4; ++list) {
        draws[list]->mode = list % 2 == 0 ? GL_TRIANGLES : GL_LINES;
        draws[list]->count = static_cast<GLsizei>(indexLists[list]->size());
        draws[list]->firstByte = indexBytes;
        // Each mesh's indices count from its own vertex 0. If the left list holds 24 floats, that
        // is 3 vertices, so the middle mesh's index 0 must fetch vertex 3.
        draws[list]->baseVertex =
            list < 2 ? 0 : static_cast<GLint>(left.packedVertices->size() / 8);
        // A running sum places the lists end to end: after 6 left triangle indices of 4 bytes, the
        // left edges start at byte 24.
        indexBytes += bytesOf(*indexLists[list]);
    }

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(leftVertexBytes),
                    left.packedVertices->data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(leftVertexBytes),
                    static_cast<GLsizeiptr>(vertexBytes - leftVertexBytes),
                    middle.packedVertices->data());
    // The null pointer means offset 0 in the bound vertex buffer, so that buffer must be bound
    // here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kPackedStride, nullptr);
    glEnableVertexAttribArray(0);
    glGenBuffers(1, &indexBuffer);
    // The vertex array remembers this binding, so it has to be made before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), nullptr,
                 GL_STATIC_DRAW);
    for (int list = 0; list < 4; ++list) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(draws[list]->firstByte),
                        static_cast<GLsizeiptr>(bytesOf(*indexLists[list])),
                        indexLists[list]->data());
    }
    glBindVertexArray(0);
    bytes = static_cast<std::int64_t>(vertexBytes + indexBytes);
}

FloorScene::~FloorScene() {
    // GL ignores the name 0 in these calls, so this also works after the constructor's early
    // return.
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

void FloorScene::draw(const Draw& what) const {
    glDrawElementsBaseVertex(what.mode, what.count, GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(what.firstByte), what.baseVertex);
}

void FloorScene::drawFrame(const Matrix4& projection) const {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    const Matrix4 view = translationMatrix(0.0f, 0.0f, -kStartViewDistance);
    const struct {
        float slotX;
        const Draw* triangles;
        const Draw* edges;
    } spheres[] = {{-kSphereSpacing, &leftTriangles, &leftEdges},
                   {0.0f, &middleTriangles, &middleEdges},
                   {kSphereSpacing, &middleTriangles, nullptr}};
    for (const auto& sphere : spheres) {
        const Matrix4 placed =
            multiply(projection, multiply(view, translationMatrix(sphere.slotX, 0.0f, 0.0f)));
        glUniformMatrix4fv(modelViewProjection, 1, GL_FALSE, placed.elements.data());
        // Set again for each sphere, because the edge pass leaves its own colour in the program.
        glUniform4fv(colour, 1, kMaterialDiffuse);
        if (sphere.edges == nullptr) {
            draw(*sphere.triangles);
            continue;
        }
        // Pushes the fill slightly back in depth so that edges lying on the same surface are not
        // hidden by it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        draw(*sphere.triangles);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glUniform4fv(colour, 1, kEdgeColour);
        draw(*sphere.edges);
    }
    glBindVertexArray(0);
    glutSwapBuffers();
}
