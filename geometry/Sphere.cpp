#include "Sphere.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "GlHeaders.h"

namespace {

// Element counts of one generated mesh, known before the lists are filled so
// that each list is allocated once.
struct MeshSizes {
    std::uint64_t vertices;
    std::uint64_t triangleIndices;
    std::uint64_t edgeIndices;
};

// One vertex per grid point; two triangles per sector in every stack but the
// two pole stacks, which keep one; one meridian segment per sector and stack,
// one ring segment per sector on every ring between the poles.
MeshSizes smoothSizes(std::uint64_t s, std::uint64_t t) {
    return {(t + 1) * (s + 1), 3 * s * (2 * t - 2), 2 * s * (2 * t - 1)};
}

// Faces of the first stack are triangles with 3 vertices, 3 triangle indices
// and 2 edge indices; the last stack's triangles carry 4 edge indices; the
// quads in between carry 4 vertices, 6 triangle and 4 edge indices.
MeshSizes facetedSizes(std::uint64_t s, std::uint64_t t) {
    MeshSizes sizes{3 * s, 3 * s, 2 * s};
    if (t >= 2) {
        sizes.vertices += 3 * s + 4 * s * (t - 2);
        sizes.triangleIndices += 3 * s + 6 * s * (t - 2);
        sizes.edgeIndices += 4 * s + 4 * s * (t - 2);
    }
    return sizes;
}

// The sizes of the mesh the parameters describe, or nothing when they
// describe none: no sector or stack, a radius that is not a positive normal
// float (zero, negative, subnormal, infinite or not a number: the positions or
// the normals would not be finite, or the triangles would wind inward), or
// more vertices than the lists can hold. Decided before any list grows.
std::optional<MeshSizes> meshSizes(float radius, int sectorCount, int stackCount, bool smooth) {
    if (!(radius >= FLT_MIN && radius <= FLT_MAX) || sectorCount <= 0 || stackCount <= 0) {
        return std::nullopt;
    }
    // A mesh has at least as many vertices as sectors and as stacks, so a
    // count above the limit is refused before any product; below it the
    // products fit 64 bits.
    const auto s = static_cast<std::uint64_t>(sectorCount);
    const auto t = static_cast<std::uint64_t>(stackCount);
    if (s > Sphere::kMaxVertexCount || t > Sphere::kMaxVertexCount) {
        return std::nullopt;
    }
    const MeshSizes sizes = smooth ? smoothSizes(s, t) : facetedSizes(s, t);
    if (sizes.vertices > Sphere::kMaxVertexCount) {
        return std::nullopt;
    }
    return sizes;
}

template <typename T>
void releaseStorage(std::vector<T>& list) {
    std::vector<T>().swap(list);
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

// The cross product (Q - P) x (R - P) and its length.
struct Cross {
    float nx, ny, nz, length;
};

Cross crossOf(const Point& p, const Point& q, const Point& r) {
    const float ex1 = q.x - p.x;
    const float ey1 = q.y - p.y;
    const float ez1 = q.z - p.z;
    const float ex2 = r.x - p.x;
    const float ey2 = r.y - p.y;
    const float ez2 = r.z - p.z;

    const float nx = ey1 * ez2 - ez1 * ey2;
    const float ny = ez1 * ex2 - ex1 * ez2;
    const float nz = ex1 * ey2 - ey1 * ex2;
    return {nx, ny, nz, std::sqrt(nx * nx + ny * ny + nz * nz)};
}

Normal normalised(const Cross& c) {
    // Written so that a NaN length also leaves the zero normal.
    if (c.length > 0.000001f) {
        const float lengthInv = 1.0f / c.length;
        return {c.nx * lengthInv, c.ny * lengthInv, c.nz * lengthInv};
    }
    return {0.0f, 0.0f, 0.0f};
}

// The normal of a triangle whose edges or cross product overflow: worked out
// again with the corners scaled by a power of two into (-1, 1), which turns
// no direction. Corners that are not finite have none.
Normal normalOfFarCorners(const Point& p, const Point& q, const Point& r) {
    const float farthest =
        std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), std::fabs(q.x), std::fabs(q.y),
                  std::fabs(q.z), std::fabs(r.x), std::fabs(r.y), std::fabs(r.z)});
    if (!(farthest <= FLT_MAX)) {
        return {0.0f, 0.0f, 0.0f};
    }
    int exponent = 0;
    std::frexp(farthest, &exponent);
    auto scaled = [exponent](const Point& a) {
        return Point{std::ldexp(a.x, -exponent), std::ldexp(a.y, -exponent),
                     std::ldexp(a.z, -exponent)};
    };
    return normalised(crossOf(scaled(p), scaled(q), scaled(r)));
}

// Unit normal of the triangle P, Q, R, or (0, 0, 0) for a degenerate one.
// Only finite corners far from the origin (a sphere of radius 3e38) make the
// length overflow or not a number.
inline Normal unitNormal(const Point& p, const Point& q, const Point& r) {
    const Cross cross = crossOf(p, q, r);
    if (std::isfinite(cross.length)) {
        return normalised(cross);
    }
    return normalOfFarCorners(p, q, r);
}

// Floats of a packed entry at which each attribute starts.
constexpr std::size_t kPackedPositionFloat = kPackedPositionOffset / sizeof(float);
constexpr std::size_t kPackedNormalFloat = kPackedNormalOffset / sizeof(float);
constexpr std::size_t kPackedTexCoordFloat = kPackedTexCoordOffset / sizeof(float);

// A point or normal turned from Z up to the up axis: the quarter turn about Y
// (+Z pole to +X) or about X (+Z pole to +Y), written as the full product of
// the turn's matrix with (x, y, z). The products with the zero entries stay:
// they decide the sign of a zero result, so that the turned values are
// exactly those of the matrix product.
template <int Axis>
Point turned(const Point& p) {
    if constexpr (Axis == 1) {
        return {0.0f * p.x + 0.0f * p.y + 1.0f * p.z, 0.0f * p.x + 1.0f * p.y + 0.0f * p.z,
                -1.0f * p.x + 0.0f * p.y + 0.0f * p.z};
    } else if constexpr (Axis == 2) {
        return {1.0f * p.x + 0.0f * p.y + 0.0f * p.z, 0.0f * p.x + 0.0f * p.y + 1.0f * p.z,
                0.0f * p.x + -1.0f * p.y + 0.0f * p.z};
    } else {
        return p;
    }
}

// The next count values of a list reserved at its final size, a ring or a
// stack at a time: resize zeroes them just before the mesh's values replace
// them, while they are still in the cache, so the zero-fill costs no second
// trip through memory and the list never reallocates.
template <typename T>
T* grow(std::vector<T>& list, std::size_t count) {
    const std::size_t start = list.size();
    list.resize(start + count);
    return list.data() + start;
}

// Where the next vertex goes in each of the four per-vertex lists; put
// writes it and moves past it, as the index lists are written.
struct VertexCursor {
    float* position;
    float* normal;
    float* texCoord;
    float* packed;

    // The same values in the attribute lists and in the packed entry.
    void put(const Point& p, const Normal& n, float s, float t) {
        position[0] = packed[kPackedPositionFloat] = p.x;
        position[1] = packed[kPackedPositionFloat + 1] = p.y;
        position[2] = packed[kPackedPositionFloat + 2] = p.z;
        normal[0] = packed[kPackedNormalFloat] = n.x;
        normal[1] = packed[kPackedNormalFloat + 1] = n.y;
        normal[2] = packed[kPackedNormalFloat + 2] = n.z;
        texCoord[0] = packed[kPackedTexCoordFloat] = s;
        texCoord[1] = packed[kPackedTexCoordFloat + 1] = t;
        position += 3;
        normal += 3;
        texCoord += 2;
        packed += kPackedFloats;
    }
};

// The four per-vertex lists, reserved at the mesh's size and grown a ring or
// a stack at a time.
struct VertexLists {
    VertexLists(std::vector<float>& vertexCoords, std::vector<float>& normalCoords,
                std::vector<float>& texCoords, std::vector<float>& packedVertices,
                std::size_t vertices)
        : positions(vertexCoords),
          normals(normalCoords),
          texCoords(texCoords),
          packed(packedVertices) {
        positions.reserve(3 * vertices);
        normals.reserve(3 * vertices);
        texCoords.reserve(2 * vertices);
        packed.reserve(kPackedFloats * vertices);
    }

    // Room for the next count vertices.
    VertexCursor next(std::size_t count) {
        return {grow(positions, 3 * count), grow(normals, 3 * count), grow(texCoords, 2 * count),
                grow(packed, kPackedFloats * count)};
    }

    std::vector<float>& positions;
    std::vector<float>& normals;
    std::vector<float>& texCoords;
    std::vector<float>& packed;
};

// The two index lists, likewise.
struct IndexLists {
    IndexLists(std::vector<std::uint32_t>& triangleIndices, std::vector<std::uint32_t>& edgeIndices,
               const MeshSizes& sizes)
        : triangles(triangleIndices), edges(edgeIndices) {
        triangles.reserve(sizes.triangleIndices);
        edges.reserve(sizes.edgeIndices);
    }

    std::vector<std::uint32_t>& triangles;
    std::vector<std::uint32_t>& edges;
};

// Smooth vertices, ring by ring from the +Z pole, turned as they are written.
template <int Axis>
void writeSmoothVertices(const GridTables& grid, float inverseRadius, int sectorCount,
                         int stackCount, VertexLists& lists) {
    const std::size_t ringSize = static_cast<std::size_t>(sectorCount) + 1;
    for (int i = 0; i <= stackCount; ++i) {
        VertexCursor out = lists.next(ringSize);
        const float ringRadius = grid.ringRadius[i];
        const float z = grid.ringZ[i];
        const float t = grid.ringT[i];
        for (int j = 0; j <= sectorCount; ++j) {
            const Point p =
                turned<Axis>({grid.sectorCos[j] * ringRadius, grid.sectorSin[j] * ringRadius, z});
            // The radial normal is the position times the reciprocal of the radius,
            // scaled after the turn with the same bits as before it: the turn only
            // moves and negates coordinates (its zero terms only decide the sign of
            // a zero), and a positive scale that never rounds a coordinate to zero
            // keeps every sign and every zero.
            const Normal n{p.x * inverseRadius, p.y * inverseRadius, p.z * inverseRadius};
            out.put(p, n, grid.sectorS[j], t);
        }
    }
}

// Smooth triangles and segments, stack by stack. The pole stacks keep only
// the triangle that does not touch the pole ring; the segments are one
// meridian piece per sector and, below ring 0, one ring piece.
void writeSmoothIndices(int sectorCount, int stackCount, IndexLists& lists) {
    const auto sectors = static_cast<std::uint32_t>(sectorCount);
    const std::uint32_t ringSize = sectors + 1;
    for (int i = 0; i < stackCount; ++i) {
        const bool upper = i != 0;
        const bool lower = i != stackCount - 1;
        const std::size_t trianglesPerSector = std::size_t{upper} + std::size_t{lower};
        const std::size_t segmentsPerSector = 1 + std::size_t{upper};
        std::uint32_t* triangle = grow(lists.triangles, 3 * trianglesPerSector * sectors);
        std::uint32_t* edge = grow(lists.edges, 2 * segmentsPerSector * sectors);
        std::uint32_t k1 = static_cast<std::uint32_t>(i) * ringSize;  // ring i
        std::uint32_t k2 = k1 + ringSize;                             // ring i + 1
        for (std::uint32_t j = 0; j < sectors; ++j, ++k1, ++k2) {
            if (upper) {
                putTriangle(triangle, k1, k2, k1 + 1);
            }
            if (lower) {
                putTriangle(triangle, k1 + 1, k2, k2 + 1);
            }
            putSegment(edge, k1, k2);
            if (upper) {
                putSegment(edge, k1, k1 + 1);
            }
        }
    }
}

// The shape of the faces of stack i. The first stack's upper ring is the
// pole: triangles (P1, P2, P4). The last stack's lower ring is the other
// pole: triangles (P1, P2, P3). Between them quads. Tested first for the
// first stack, so that a single stack is shaped like a first one.
enum class FaceShape { firstStack, lastStack, quad };

FaceShape faceShape(int i, int stackCount) {
    if (i == 0) {
        return FaceShape::firstStack;
    }
    return i == stackCount - 1 ? FaceShape::lastStack : FaceShape::quad;
}

std::size_t verticesPerFace(FaceShape shape) {
    return shape == FaceShape::quad ? 4 : 3;
}

// Faceted vertices, face by face: copies of the corners, each with the
// normal of the face, turned as they are written. P1, P3 lie on the upper
// ring of the stack, P2, P4 below them.
template <int Axis>
void writeFacetedVertices(const GridTables& grid, int sectorCount, int stackCount,
                          VertexLists& lists) {
    for (int i = 0; i < stackCount; ++i) {
        const FaceShape shape = faceShape(i, stackCount);
        VertexCursor out =
            lists.next(verticesPerFace(shape) * static_cast<std::size_t>(sectorCount));
        const float upperT = grid.ringT[i];
        const float lowerT = grid.ringT[i + 1];
        // Each face's left corners are the right corners of the face before it.
        Point p1 = grid.position(i, 0);
        Point p2 = grid.position(i + 1, 0);
        Point turned1 = turned<Axis>(p1);
        Point turned2 = turned<Axis>(p2);
        for (int j = 0; j < sectorCount; ++j) {
            const Point p3 = grid.position(i, j + 1);
            const Point p4 = grid.position(i + 1, j + 1);
            const Point turned3 = turned<Axis>(p3);
            const Point turned4 = turned<Axis>(p4);
            const float s = grid.sectorS[j];
            const float nextS = grid.sectorS[j + 1];
            if (shape == FaceShape::firstStack) {
                const Normal n = turned<Axis>(unitNormal(p1, p2, p4));
                out.put(turned1, n, s, upperT);
                out.put(turned2, n, s, lowerT);
                out.put(turned4, n, nextS, lowerT);
            } else {
                // A quad is planar: its first triangle's normal serves all four corners.
                const Normal n = turned<Axis>(unitNormal(p1, p2, p3));
                out.put(turned1, n, s, upperT);
                out.put(turned2, n, s, lowerT);
                out.put(turned3, n, nextS, upperT);
                if (shape == FaceShape::quad) {
                    out.put(turned4, n, nextS, lowerT);
                }
            }
            p1 = p3;
            p2 = p4;
            turned1 = turned3;
            turned2 = turned4;
        }
    }
}

// Faceted triangles and segments: vertex k is the first corner of the face.
// The segment (k, k + 1) is the meridian piece P1-P2, (k, k + 2) the ring
// piece P1-P3, which the first stack, whose upper ring is the pole, lacks.
void writeFacetedIndices(int sectorCount, int stackCount, IndexLists& lists) {
    const auto sectors = static_cast<std::size_t>(sectorCount);
    std::uint32_t k = 0;
    for (int i = 0; i < stackCount; ++i) {
        const FaceShape shape = faceShape(i, stackCount);
        const std::size_t trianglesPerFace = shape == FaceShape::quad ? 2 : 1;
        const std::size_t segmentsPerFace = shape == FaceShape::firstStack ? 1 : 2;
        std::uint32_t* triangle = grow(lists.triangles, 3 * trianglesPerFace * sectors);
        std::uint32_t* edge = grow(lists.edges, 2 * segmentsPerFace * sectors);
        for (int j = 0; j < sectorCount; ++j) {
            putTriangle(triangle, k, k + 1, k + 2);
            putSegment(edge, k, k + 1);
            if (shape == FaceShape::firstStack) {
                k += 3;
                continue;
            }
            putSegment(edge, k, k + 2);
            if (shape == FaceShape::quad) {
                putTriangle(triangle, k + 2, k + 1, k + 3);
                k += 4;
            } else {
                k += 3;
            }
        }
    }
}

}  // namespace

Sphere::Sphere(float radius, int sectorCount, int stackCount, bool smoothShading, int upAxis)
    : radius(radius),
      sectorCount(sectorCount),
      stackCount(stackCount),
      smoothShading(smoothShading),
      upAxis(upAxis),
      packedStride(kPackedStride) {
    if (smoothShading) {
        generateSmooth();
    } else {
        generateFaceted();
    }
}

// Both generations write each list once, in its final order and with its
// final values: the vertices turned to the up axis (any axis but 1 and 3
// turns like Y) and their packed entries in the same pass.
void Sphere::generateSmooth() {
    smoothShading = true;
    clearMesh();
    const std::optional<MeshSizes> sizes = meshSizes(radius, sectorCount, stackCount, true);
    if (!sizes) {
        return;
    }
    const GridTables grid = gridTables(radius, sectorCount, stackCount);
    const float inverseRadius = 1.0f / radius;
    VertexLists vertices(vertexCoords, normalCoords, texCoords, packedVertices, sizes->vertices);
    switch (upAxis) {
        case 1:
            writeSmoothVertices<1>(grid, inverseRadius, sectorCount, stackCount, vertices);
            break;
        case 3:
            writeSmoothVertices<3>(grid, inverseRadius, sectorCount, stackCount, vertices);
            break;
        default:
            writeSmoothVertices<2>(grid, inverseRadius, sectorCount, stackCount, vertices);
            break;
    }
    IndexLists indices(triangleIndices, edgeIndices, *sizes);
    writeSmoothIndices(sectorCount, stackCount, indices);
}

void Sphere::generateFaceted() {
    smoothShading = false;
    clearMesh();
    const std::optional<MeshSizes> sizes = meshSizes(radius, sectorCount, stackCount, false);
    if (!sizes) {
        return;
    }
    const GridTables grid = gridTables(radius, sectorCount, stackCount);
    VertexLists vertices(vertexCoords, normalCoords, texCoords, packedVertices, sizes->vertices);
    switch (upAxis) {
        case 1:
            writeFacetedVertices<1>(grid, sectorCount, stackCount, vertices);
            break;
        case 3:
            writeFacetedVertices<3>(grid, sectorCount, stackCount, vertices);
            break;
        default:
            writeFacetedVertices<2>(grid, sectorCount, stackCount, vertices);
            break;
    }
    IndexLists indices(triangleIndices, edgeIndices, *sizes);
    writeFacetedIndices(sectorCount, stackCount, indices);
}

std::vector<float> Sphere::faceNormal(float x1, float y1, float z1, float x2, float y2, float z2,
                                      float x3, float y3, float z3) {
    const Normal normal = unitNormal({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3});
    return {normal.x, normal.y, normal.z};
}

// Generation writes the packed list in the same pass as the others, so all
// six go together.
void Sphere::clearMesh() {
    releaseStorage(vertexCoords);
    releaseStorage(normalCoords);
    releaseStorage(texCoords);
    releaseStorage(triangleIndices);
    releaseStorage(edgeIndices);
    releaseStorage(packedVertices);
}

void Sphere::reverseNormals() {
    for (std::size_t k = 0; 3 * k < normalCoords.size(); ++k) {
        float* normal = &normalCoords[3 * k];
        float* packed = &packedVertices[kPackedFloats * k + kPackedNormalFloat];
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
    auto attribute = [packed](std::size_t firstFloat) {
        return packed != nullptr ? packed + firstFloat : packed;
    };
    glVertexPointer(3, GL_FLOAT, packedStride, attribute(kPackedPositionFloat));
    glNormalPointer(GL_FLOAT, packedStride, attribute(kPackedNormalFloat));
    glTexCoordPointer(2, GL_FLOAT, packedStride, attribute(kPackedTexCoordFloat));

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

void Sphere::printReport(std::ostream& out) const {
    // The axis the mesh was turned to: only 3 leaves it about Z.
    const char* upAxisName = upAxis == 1 ? "X" : upAxis == 3 ? "Z" : "Y";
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
