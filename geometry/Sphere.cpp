#include "Sphere.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "GlHeaders.h"

namespace {

// Element counts of one generated mesh, known before the lists are filled so
// that each list is allocated once.
struct MeshSizes {
    std::size_t vertices;
    std::size_t triangleIndices;
    std::size_t edgeIndices;
};

// One vertex per grid point; two triangles per sector in every stack but the
// two pole stacks, which keep one; one meridian segment per sector and stack,
// one ring segment per sector on every ring between the poles.
MeshSizes smoothSizes(int sectors, int stacks) {
    const std::size_t s = static_cast<std::size_t>(sectors);
    const std::size_t t = static_cast<std::size_t>(stacks);
    return {(t + 1) * (s + 1), 3 * s * (2 * t - 2), 2 * s * (2 * t - 1)};
}

// Faces of the first stack are triangles with 3 vertices, 3 triangle indices
// and 2 edge indices; the last stack's triangles carry 4 edge indices; the
// quads in between carry 4 vertices, 6 triangle and 4 edge indices.
MeshSizes facetedSizes(int sectors, int stacks) {
    const std::size_t s = static_cast<std::size_t>(sectors);
    const std::size_t t = static_cast<std::size_t>(stacks);
    MeshSizes sizes{3 * s, 3 * s, 2 * s};
    if (t >= 2) {
        sizes.vertices += 3 * s + 4 * s * (t - 2);
        sizes.triangleIndices += 3 * s + 6 * s * (t - 2);
        sizes.edgeIndices += 4 * s + 4 * s * (t - 2);
    }
    return sizes;
}

template <typename T>
void releaseStorage(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

// Gives every mesh list its final size at once, so that the generators write
// each value straight into its place.
void sizeLists(const MeshSizes& sizes, std::vector<float>& vertexCoords,
               std::vector<float>& normalCoords, std::vector<float>& texCoords,
               std::vector<std::uint32_t>& triangleIndices,
               std::vector<std::uint32_t>& edgeIndices) {
    vertexCoords.resize(3 * sizes.vertices);
    normalCoords.resize(3 * sizes.vertices);
    texCoords.resize(2 * sizes.vertices);
    triangleIndices.resize(sizes.triangleIndices);
    edgeIndices.resize(sizes.edgeIndices);
}

struct Point {
    float x, y, z;
};
using Normal = Point;

// Grid point (i, j) of a sphere, Z up, is made of what ring i and sector j
// have in common with every other point on them: the ring's distance from the
// axis, height and t; the sector's cosine, sine and s. So a mesh takes one
// cosine and sine per ring and per sector, not one per vertex.
struct GridTables {
    std::vector<float> ringRadius;  // cos(stack angle) * radius: distance from the axis
    std::vector<float> ringZ;       // sin(stack angle) * radius
    std::vector<float> ringT;       // i / stackCount
    std::vector<float> sectorCos;
    std::vector<float> sectorSin;
    std::vector<float> sectorS;  // j / sectorCount

    Point position(int i, int j) const {
        return {sectorCos[j] * ringRadius[i], sectorSin[j] * ringRadius[i], ringZ[i]};
    }
};

GridTables gridTables(float radius, int sectorCount, int stackCount) {
    const float pi = std::acos(-1.0f);
    const float stackStep = pi / static_cast<float>(stackCount);
    const float sectorStep = (pi + pi) / static_cast<float>(sectorCount);
    const float halfAngle = pi * 0.5f;

    GridTables grid;
    const std::size_t rings = static_cast<std::size_t>(stackCount) + 1;
    const std::size_t sectors = static_cast<std::size_t>(sectorCount) + 1;
    grid.ringRadius.resize(rings);
    grid.ringZ.resize(rings);
    grid.ringT.resize(rings);
    grid.sectorCos.resize(sectors);
    grid.sectorSin.resize(sectors);
    grid.sectorS.resize(sectors);
    for (int i = 0; i <= stackCount; ++i) {
        // From the angle of ring i each time, so that rounding does not pile up.
        const float stackAngle = halfAngle - static_cast<float>(i) * stackStep;
        grid.ringRadius[i] = std::cos(stackAngle) * radius;
        grid.ringZ[i] = std::sin(stackAngle) * radius;
        grid.ringT[i] = static_cast<float>(i) / static_cast<float>(stackCount);
    }
    for (int j = 0; j <= sectorCount; ++j) {
        const float sectorAngle = static_cast<float>(j) * sectorStep;
        grid.sectorCos[j] = std::cos(sectorAngle);
        grid.sectorSin[j] = std::sin(sectorAngle);
        grid.sectorS[j] = static_cast<float>(j) / static_cast<float>(sectorCount);
    }
    return grid;
}

// Index lists are written front to back through a pointer that moves past
// what it writes.
void putTriangle(std::uint32_t*& at, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    at[0] = a;
    at[1] = b;
    at[2] = c;
    at += 3;
}

void putSegment(std::uint32_t*& at, std::uint32_t a, std::uint32_t b) {
    at[0] = a;
    at[1] = b;
    at += 2;
}

// Unit normal of the triangle P, Q, R, or (0, 0, 0) for a degenerate one.
Normal unitNormal(const Point& p, const Point& q, const Point& r) {
    const float ex1 = q.x - p.x;
    const float ey1 = q.y - p.y;
    const float ez1 = q.z - p.z;
    const float ex2 = r.x - p.x;
    const float ey2 = r.y - p.y;
    const float ez2 = r.z - p.z;

    const float nx = ey1 * ez2 - ez1 * ey2;
    const float ny = ez1 * ex2 - ex1 * ez2;
    const float nz = ex1 * ey2 - ey1 * ex2;

    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written so that a NaN length also leaves the zero normal.
    if (length > 0.000001f) {
        const float lengthInv = 1.0f / length;
        return {nx * lengthInv, ny * lengthInv, nz * lengthInv};
    }
    return {0.0f, 0.0f, 0.0f};
}

}  // namespace

Sphere::Sphere(float radius, int sectorCount, int stackCount, bool smoothShading, int upAxis)
    : radius(radius),
      sectorCount(sectorCount),
      stackCount(stackCount),
      smoothShading(smoothShading),
      upAxis(upAxis),
      packedStride(32) {
    if (smoothShading) {
        generateSmooth();
    } else {
        generateFaceted();
    }
}

void Sphere::generateSmooth() {
    clearMesh();
    // Without a sector or a stack there is no surface, only divisions by zero.
    if (sectorCount <= 0 || stackCount <= 0) {
        packVertices();
        return;
    }
    sizeLists(smoothSizes(sectorCount, stackCount), vertexCoords, normalCoords, texCoords,
              triangleIndices, edgeIndices);

    const GridTables grid = gridTables(radius, sectorCount, stackCount);
    const float inverseRadius = 1.0f / radius;
    const std::size_t ringSize = static_cast<std::size_t>(sectorCount) + 1;
    for (int i = 0; i <= stackCount; ++i) {
        for (int j = 0; j <= sectorCount; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * ringSize + j;  // vertex (i, j)
            const Point p = grid.position(i, j);
            vertexCoords[3 * k] = p.x;
            vertexCoords[3 * k + 1] = p.y;
            vertexCoords[3 * k + 2] = p.z;
            normalCoords[3 * k] = p.x * inverseRadius;
            normalCoords[3 * k + 1] = p.y * inverseRadius;
            normalCoords[3 * k + 2] = p.z * inverseRadius;
            texCoords[2 * k] = grid.sectorS[j];
            texCoords[2 * k + 1] = grid.ringT[i];
        }
    }

    std::uint32_t* triangle = triangleIndices.data();
    std::uint32_t* edge = edgeIndices.data();
    for (int i = 0; i < stackCount; ++i) {
        std::uint32_t k1 = static_cast<std::uint32_t>(i * ringSize);   // ring i
        std::uint32_t k2 = k1 + static_cast<std::uint32_t>(ringSize);  // ring i + 1
        for (int j = 0; j < sectorCount; ++j, ++k1, ++k2) {
            // The pole stacks keep only the triangle that does not touch the pole ring.
            if (i != 0) {
                putTriangle(triangle, k1, k2, k1 + 1);
            }
            if (i != stackCount - 1) {
                putTriangle(triangle, k1 + 1, k2, k2 + 1);
            }
            putSegment(edge, k1, k2);
            if (i != 0) {
                putSegment(edge, k1, k1 + 1);
            }
        }
    }

    packVertices();
    if (upAxis != 3) {
        convertUpAxis(upAxis);
    }
}

void Sphere::generateFaceted() {
    if (sectorCount <= 0 || stackCount <= 0) {
        clearMesh();
        packVertices();
        return;
    }
    const GridTables grid = gridTables(radius, sectorCount, stackCount);
    clearMesh();
    sizeLists(facetedSizes(sectorCount, stackCount), vertexCoords, normalCoords, texCoords,
              triangleIndices, edgeIndices);

    // A corner of a face: grid point (i, j).
    struct Corner {
        int i, j;
    };
    // Vertex k: a copy of a corner's position and s, t with the face's normal.
    auto setVertex = [this, &grid](std::uint32_t k, Corner c, const Normal& normal) {
        const Point p = grid.position(c.i, c.j);
        float* position = &vertexCoords[3 * std::size_t{k}];
        float* n = &normalCoords[3 * std::size_t{k}];
        float* st = &texCoords[2 * std::size_t{k}];
        position[0] = p.x;
        position[1] = p.y;
        position[2] = p.z;
        n[0] = normal.x;
        n[1] = normal.y;
        n[2] = normal.z;
        st[0] = grid.sectorS[c.j];
        st[1] = grid.ringT[c.i];
    };
    std::uint32_t* triangle = triangleIndices.data();
    std::uint32_t* edge = edgeIndices.data();
    // Vertices k to k + 2: copies of corners a, b, c with the normal of that
    // triangle, which is also appended. Returns the normal.
    auto putTriangleFace = [&](std::uint32_t k, Corner a, Corner b, Corner c) {
        const Normal normal =
            unitNormal(grid.position(a.i, a.j), grid.position(b.i, b.j), grid.position(c.i, c.j));
        setVertex(k, a, normal);
        setVertex(k + 1, b, normal);
        setVertex(k + 2, c, normal);
        putTriangle(triangle, k, k + 1, k + 2);
        return normal;
    };

    std::uint32_t k = 0;
    for (int i = 0; i < stackCount; ++i) {
        for (int j = 0; j < sectorCount; ++j) {
            // p1, p3 on the upper ring of the stack, p2, p4 below them.
            const Corner p1{i, j};
            const Corner p2{i + 1, j};
            const Corner p3{i, j + 1};
            const Corner p4{i + 1, j + 1};

            // The first stack's upper ring is the pole: a triangle with only
            // its meridian segment. Checked before the last stack so that a
            // single stack is shaped like a first one.
            if (i == 0) {
                putTriangleFace(k, p1, p2, p4);
                putSegment(edge, k, k + 1);
                k += 3;
            } else if (i == stackCount - 1) {
                putTriangleFace(k, p1, p2, p3);
                putSegment(edge, k, k + 1);
                putSegment(edge, k, k + 2);
                k += 3;
            } else {
                // The quad is planar: its first triangle's normal serves all four corners.
                const Normal normal = putTriangleFace(k, p1, p2, p3);
                setVertex(k + 3, p4, normal);
                putTriangle(triangle, k + 2, k + 1, k + 3);
                putSegment(edge, k, k + 1);
                putSegment(edge, k, k + 2);
                k += 4;
            }
        }
    }

    packVertices();
    if (upAxis != 3) {
        convertUpAxis(upAxis);
    }
}

std::vector<float> Sphere::faceNormal(float x1, float y1, float z1, float x2, float y2, float z2,
                                      float x3, float y3, float z3) {
    const Normal normal = unitNormal({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3});
    return {normal.x, normal.y, normal.z};
}

void Sphere::clearMesh() {
    releaseStorage(vertexCoords);
    releaseStorage(normalCoords);
    releaseStorage(texCoords);
    releaseStorage(triangleIndices);
    releaseStorage(edgeIndices);
}

void Sphere::packVertices() {
    releaseStorage(packedVertices);
    const std::size_t vertices = vertexCoords.size() / 3;
    packedVertices.resize(8 * vertices);
    for (std::size_t k = 0; k < vertices; ++k) {
        float* entry = &packedVertices[8 * k];
        entry[0] = vertexCoords[3 * k];
        entry[1] = vertexCoords[3 * k + 1];
        entry[2] = vertexCoords[3 * k + 2];
        entry[3] = normalCoords[3 * k];
        entry[4] = normalCoords[3 * k + 1];
        entry[5] = normalCoords[3 * k + 2];
        entry[6] = texCoords[2 * k];
        entry[7] = texCoords[2 * k + 1];
    }
}

void Sphere::convertUpAxis(int targetAxis) {
    // Rows give the new x, y, z from the old ones. Both are quarter turns, so
    // winding and normal lengths survive.
    static const float toX[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};  // +Z pole to +X
    static const float toY[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};  // +Z pole to +Y
    const float(&m)[3][3] = targetAxis == 1 ? toX : toY;

    auto rotate = [&m](float* v) {
        const float x = v[0];
        const float y = v[1];
        const float z = v[2];
        v[0] = m[0][0] * x + m[0][1] * y + m[0][2] * z;
        v[1] = m[1][0] * x + m[1][1] * y + m[1][2] * z;
        v[2] = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    };

    for (std::size_t k = 0; 3 * k < vertexCoords.size(); ++k) {
        float* position = &vertexCoords[3 * k];
        float* normal = &normalCoords[3 * k];
        rotate(position);
        rotate(normal);
        float* packed = &packedVertices[8 * k];
        packed[0] = position[0];
        packed[1] = position[1];
        packed[2] = position[2];
        packed[3] = normal[0];
        packed[4] = normal[1];
        packed[5] = normal[2];
    }
}

void Sphere::reverseNormals() {
    for (std::size_t k = 0; 3 * k < normalCoords.size(); ++k) {
        float* normal = &normalCoords[3 * k];
        float* packed = &packedVertices[8 * k + 3];
        for (int c = 0; c < 3; ++c) {
            normal[c] *= -1.0f;
            packed[c] = normal[c];
        }
    }
    for (std::size_t i = 0; i < triangleIndices.size(); i += 3) {
        std::swap(triangleIndices[i], triangleIndices[i + 2]);
    }
}

#if !defined(__EMSCRIPTEN__)
// The browser has no fixed pipeline: there spheremodern draws from GL buffers.
void Sphere::drawFilled() const {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // An empty mesh has no storage to offset into; its draw reads nothing.
    const float* packed = packedVertices.data();
    const bool hasVertices = !packedVertices.empty();
    glVertexPointer(3, GL_FLOAT, packedStride, packed);
    glNormalPointer(GL_FLOAT, packedStride, hasVertices ? packed + 3 : packed);
    glTexCoordPointer(2, GL_FLOAT, packedStride, hasVertices ? packed + 6 : packed);

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangleIndices.size()), GL_UNSIGNED_INT,
                   triangleIndices.data());

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Sphere::drawFilledWithEdges(const float* lineColor) const {
    // Push the surface back a little so the segments on it are not hidden.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    drawFilled();
    glDisable(GL_POLYGON_OFFSET_FILL);

    glColor4fv(lineColor);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, lineColor);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertexCoords.data());
    glDrawElements(GL_LINES, static_cast<GLsizei>(edgeIndices.size()), GL_UNSIGNED_INT,
                   edgeIndices.data());
    glDisableClientState(GL_VERTEX_ARRAY);

    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
#endif

std::uint32_t Sphere::getVertexCount() const {
    return static_cast<std::uint32_t>(vertexCoords.size()) / 3;
}

std::uint32_t Sphere::getNormalCount() const {
    return static_cast<std::uint32_t>(normalCoords.size()) / 3;
}

std::uint32_t Sphere::getTexCoordCount() const {
    return static_cast<std::uint32_t>(texCoords.size()) / 2;
}

std::uint32_t Sphere::getIndexCount() const {
    return static_cast<std::uint32_t>(triangleIndices.size());
}

std::uint32_t Sphere::getTriangleCount() const {
    return getIndexCount() / 3;
}

void Sphere::printReport(std::ostream& out) const {
    const char* upAxisName = upAxis == 1 ? "X" : upAxis == 2 ? "Y" : "Z";
    out << "===== Sphere =====\n"
        << "        Radius: " << radius << "\n"
        << "  Sector Count: " << sectorCount << "\n"
        << "   Stack Count: " << stackCount << "\n"
        << "Smooth Shading: " << (smoothShading ? "true" : "false") << "\n"
        << "       Up Axis: " << upAxisName << "\n"
        << "Triangle Count: " << getTriangleCount() << "\n"
        << "   Index Count: " << getIndexCount() << "\n"
        << "  Vertex Count: " << getVertexCount() << "\n"
        << "  Normal Count: " << getNormalCount() << "\n"
        << "TexCoord Count: " << getTexCoordCount() << std::endl;
}
