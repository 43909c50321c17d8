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
    const float pi = std::acos(-1.0f);

    clearMesh();
    // Without a sector or a stack there is no surface, only divisions by zero.
    if (sectorCount <= 0 || stackCount <= 0) {
        packVertices();
        return;
    }

    const MeshSizes sizes = smoothSizes(sectorCount, stackCount);
    vertexCoords.reserve(3 * sizes.vertices);
    normalCoords.reserve(3 * sizes.vertices);
    texCoords.reserve(2 * sizes.vertices);
    triangleIndices.reserve(sizes.triangleIndices);
    edgeIndices.reserve(sizes.edgeIndices);

    const float stackStep = pi / static_cast<float>(stackCount);
    const float sectorStep = (pi + pi) / static_cast<float>(sectorCount);
    const float inverseRadius = 1.0f / radius;
    const float halfAngle = pi * 0.5f;

    for (int i = 0; i <= stackCount; ++i) {
        // From the angle of ring i each time, so that rounding does not pile up.
        const float stackAngle = halfAngle - static_cast<float>(i) * stackStep;
        const float xy = std::cos(stackAngle) * radius;
        const float z = std::sin(stackAngle) * radius;
        for (int j = 0; j <= sectorCount; ++j) {
            const float sectorAngle = static_cast<float>(j) * sectorStep;
            const float x = std::cos(sectorAngle) * xy;
            const float y = std::sin(sectorAngle) * xy;
            vertexCoords.push_back(x);
            vertexCoords.push_back(y);
            vertexCoords.push_back(z);
            normalCoords.push_back(x * inverseRadius);
            normalCoords.push_back(y * inverseRadius);
            normalCoords.push_back(z * inverseRadius);
            texCoords.push_back(static_cast<float>(j) / static_cast<float>(sectorCount));
            texCoords.push_back(static_cast<float>(i) / static_cast<float>(stackCount));
        }
    }

    const std::uint32_t ringSize = static_cast<std::uint32_t>(sectorCount) + 1;
    for (int i = 0; i < stackCount; ++i) {
        std::uint32_t k1 = static_cast<std::uint32_t>(i) * ringSize;  // ring i
        std::uint32_t k2 = k1 + ringSize;                             // ring i + 1
        for (int j = 0; j < sectorCount; ++j, ++k1, ++k2) {
            // The pole stacks keep only the triangle that does not touch the pole ring.
            if (i != 0) {
                triangleIndices.insert(triangleIndices.end(), {k1, k2, k1 + 1});
            }
            if (i != stackCount - 1) {
                triangleIndices.insert(triangleIndices.end(), {k1 + 1, k2, k2 + 1});
            }
            edgeIndices.insert(edgeIndices.end(), {k1, k2});
            if (i != 0) {
                edgeIndices.insert(edgeIndices.end(), {k1, k1 + 1});
            }
        }
    }

    packVertices();
    if (upAxis != 3) {
        convertUpAxis(upAxis);
    }
}

void Sphere::generateFaceted() {
    const float pi = std::acos(-1.0f);

    if (sectorCount <= 0 || stackCount <= 0) {
        clearMesh();
        packVertices();
        return;
    }

    // Grid points of the sphere, five floats each: x, y, z, s, t.
    const std::size_t pointsPerRow = static_cast<std::size_t>(sectorCount) + 1;
    std::vector<float> grid;
    grid.reserve(5 * pointsPerRow * (static_cast<std::size_t>(stackCount) + 1));

    const float sectorStep = (pi + pi) / static_cast<float>(sectorCount);
    const float stackStep = pi / static_cast<float>(stackCount);
    for (int i = 0; i <= stackCount; ++i) {
        const float stackAngle = pi * 0.5f - static_cast<float>(i) * stackStep;
        const float xy = std::cos(stackAngle) * radius;
        const float z = std::sin(stackAngle) * radius;
        for (int j = 0; j <= sectorCount; ++j) {
            const float sectorAngle = static_cast<float>(j) * sectorStep;
            grid.insert(grid.end(), {std::cos(sectorAngle) * xy, std::sin(sectorAngle) * xy, z,
                                     static_cast<float>(j) / static_cast<float>(sectorCount),
                                     static_cast<float>(i) / static_cast<float>(stackCount)});
        }
    }

    clearMesh();
    const MeshSizes sizes = facetedSizes(sectorCount, stackCount);
    vertexCoords.reserve(3 * sizes.vertices);
    normalCoords.reserve(3 * sizes.vertices);
    texCoords.reserve(2 * sizes.vertices);
    triangleIndices.reserve(sizes.triangleIndices);
    edgeIndices.reserve(sizes.edgeIndices);

    auto faceNormalOf = [&grid](std::size_t p, std::size_t q, std::size_t r) {
        const float* a = &grid[5 * p];
        const float* b = &grid[5 * q];
        const float* c = &grid[5 * r];
        return faceNormal(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
    };
    auto appendVertex = [this, &grid](std::size_t point, const std::vector<float>& normal) {
        const float* p = &grid[5 * point];
        vertexCoords.insert(vertexCoords.end(), {p[0], p[1], p[2]});
        normalCoords.insert(normalCoords.end(), normal.begin(), normal.end());
        texCoords.insert(texCoords.end(), {p[3], p[4]});
    };

    std::uint32_t k = 0;
    for (int i = 0; i < stackCount; ++i) {
        for (int j = 0; j < sectorCount; ++j) {
            // p1, p3 on the upper ring of the stack, p2, p4 below them.
            const std::size_t p1 = static_cast<std::size_t>(i) * pointsPerRow + j;
            const std::size_t p2 = p1 + pointsPerRow;
            const std::size_t p3 = p1 + 1;
            const std::size_t p4 = p2 + 1;

            // The first stack's upper ring is the pole: a triangle with only
            // its meridian segment. Checked before the last stack so that a
            // single stack is shaped like a first one.
            if (i == 0) {
                const std::vector<float> normal = faceNormalOf(p1, p2, p4);
                appendVertex(p1, normal);
                appendVertex(p2, normal);
                appendVertex(p4, normal);
                triangleIndices.insert(triangleIndices.end(), {k, k + 1, k + 2});
                edgeIndices.insert(edgeIndices.end(), {k, k + 1});
                k += 3;
            } else if (i == stackCount - 1) {
                const std::vector<float> normal = faceNormalOf(p1, p2, p3);
                appendVertex(p1, normal);
                appendVertex(p2, normal);
                appendVertex(p3, normal);
                triangleIndices.insert(triangleIndices.end(), {k, k + 1, k + 2});
                edgeIndices.insert(edgeIndices.end(), {k, k + 1, k, k + 2});
                k += 3;
            } else {
                // The quad is planar: its first triangle's normal serves all four corners.
                const std::vector<float> normal = faceNormalOf(p1, p2, p3);
                appendVertex(p1, normal);
                appendVertex(p2, normal);
                appendVertex(p3, normal);
                appendVertex(p4, normal);
                triangleIndices.insert(triangleIndices.end(),
                                       {k, k + 1, k + 2, k + 2, k + 1, k + 3});
                edgeIndices.insert(edgeIndices.end(), {k, k + 1, k, k + 2});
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
    std::vector<float> normal(3, 0.0f);

    const float ex1 = x2 - x1;
    const float ey1 = y2 - y1;
    const float ez1 = z2 - z1;
    const float ex2 = x3 - x1;
    const float ey2 = y3 - y1;
    const float ez2 = z3 - z1;

    const float nx = ey1 * ez2 - ez1 * ey2;
    const float ny = ez1 * ex2 - ex1 * ez2;
    const float nz = ex1 * ey2 - ey1 * ex2;

    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written so that a NaN length also leaves the zero normal.
    if (length > 0.000001f) {
        const float lengthInv = 1.0f / length;
        normal[0] = nx * lengthInv;
        normal[1] = ny * lengthInv;
        normal[2] = nz * lengthInv;
    }
    return normal;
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
    packedVertices.reserve(vertexCoords.size() / 3 * 8);
    for (std::size_t i = 0, t = 0; i < vertexCoords.size(); i += 3, t += 2) {
        packedVertices.insert(
            packedVertices.end(),
            {vertexCoords[i], vertexCoords[i + 1], vertexCoords[i + 2], normalCoords[i],
             normalCoords[i + 1], normalCoords[i + 2], texCoords[t], texCoords[t + 1]});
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
