#pragma once

#include "CoreGl.h"
#include "Sphere.h"

// One sphere's mesh in GL buffers: the packed vertex list, the triangle list
// and the wire's segment list, and one vertex array object that records where
// each attribute lies in the packed list.
struct SphereBuffers {
    GLuint vertexArray = 0;
    GLuint packedVertexBuffer = 0;
    GLuint triangleIndexBuffer = 0;
    GLuint edgeIndexBuffer = 0;
    GLsizei triangleIndexCount = 0;
    GLsizei edgeIndexCount = 0;
};

// Names for the array and the three buffers, with the attribute layout of
// PackedVertex.h set once. The buffers stay empty until uploadSphere.
SphereBuffers createSphereBuffers();

// Copies the sphere's packed vertices and both index lists into the buffers,
// replacing what they held.
void uploadSphere(const Sphere& sphere, SphereBuffers& buffers);

// Draw calls with the program and uniforms the caller has set.
void drawTriangles(const SphereBuffers& buffers);
void drawEdges(const SphereBuffers& buffers);
