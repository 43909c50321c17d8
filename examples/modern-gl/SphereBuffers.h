#pragma once

#include "CoreGl.h"
#include "Sphere.h"

// One sphere's mesh in GL buffers: the packed vertex list, the triangle list,
// the wire's segment list and the triangles' outlines (each triangle a, b, c
// as the segments a-b, b-c, c-a), and one vertex array object that records
// where each attribute lies in the packed list.
struct SphereBuffers {
    GLuint vertexArray = 0;
    GLuint packedVertexBuffer = 0;
    GLuint triangleIndexBuffer = 0;
    GLuint edgeIndexBuffer = 0;
    GLuint outlineIndexBuffer = 0;
    GLsizei triangleIndexCount = 0;
    GLsizei edgeIndexCount = 0;
    GLsizei outlineIndexCount = 0;
};

// Names for the array and the three buffers, with the attribute layout of
// PackedVertex.h set once. The buffers stay empty until uploadSphere.
SphereBuffers createSphereBuffers();

// Frees the array and the buffers, and sets every name and count back to 0.
void deleteSphereBuffers(SphereBuffers& buffers);

// Copies the sphere's packed vertices and its index lists into the buffers,
// replacing what they held, and leaves the outlines empty.
void uploadSphere(const Sphere& sphere, SphereBuffers& buffers);

// Only lines mode draws the outlines, and at twice the size of the triangle
// list they are the largest buffer of a smooth mesh: they are made when lines
// mode wants them, from the triangle buffer read back from GL a slice at a
// time, since the lists are gone by then, and emptied when it is left.
void makeOutlines(SphereBuffers& buffers);
void dropOutlines(SphereBuffers& buffers);

// Draw calls with the program and uniforms the caller has set. The triangles
// are drawn in the d key's render mode (0 filled, 1 lines, 2 points) without
// a polygon mode, which WebGL lacks: their outlines as lines, or their
// corners as points, the same pixels that the polygon modes give.
void drawTriangles(const SphereBuffers& buffers, int renderMode);
void drawEdges(const SphereBuffers& buffers);
