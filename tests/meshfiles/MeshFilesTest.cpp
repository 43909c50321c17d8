// The OBJ and PLY writers: a worked example to check by eye, counts in closed
// form, every float read back as itself, inside-out winding, the PLY header
// and its bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshFiles.h"
#include "Sphere.h"

namespace {

// Radius 2, 4 sectors, 2 stacks, smooth, poles on Z as generated: three rings
// of 5 vertices (the fifth repeats the first with s = 1), ring 0 at the +Z
// pole, ring 1 on the equator at quarter turns, ring 2 at the -Z pole.
// Normals are the positions over the radius. The pole stacks keep one
// triangle per sector each: (k1 + 1, k2, k2 + 1) at the top and
// (k1, k2, k1 + 1) at the bottom, numbered from 1 here. The tiny values
// instead of 0 come from the cosine of the float nearest pi/2, -4.37113883e-08.
constexpr const char* kWorkedExample =
    R"(# UV sphere: radius 2, 4 sectors, 2 stacks, smooth shading, up axis Z
# 15 vertices, 8 triangles counter-clockwise seen from outside, normals outward
# v, vt and vn share their numbers: face corners are vertex/vertex/vertex
v -8.74227766e-08 -0 2
v 3.82137093e-15 -8.74227766e-08 2
v 8.74227766e-08 7.64274186e-15 2
v -1.04250613e-15 8.74227766e-08 2
v -8.74227766e-08 -1.52854837e-14 2
v 2 0 0
v -8.74227766e-08 2 0
v -2 -1.74845553e-07 0
v 2.38497613e-08 -2 0
v 2 3.49691106e-07 0
v -8.74227766e-08 -0 -2
v 3.82137093e-15 -8.74227766e-08 -2
v 8.74227766e-08 7.64274186e-15 -2
v -1.04250613e-15 8.74227766e-08 -2
v -8.74227766e-08 -1.52854837e-14 -2
vt 0 0
vt 0.25 0
vt 0.5 0
vt 0.75 0
vt 1 0
vt 0 0.5
vt 0.25 0.5
vt 0.5 0.5
vt 0.75 0.5
vt 1 0.5
vt 0 1
vt 0.25 1
vt 0.5 1
vt 0.75 1
vt 1 1
vn -4.37113883e-08 -0 1
vn 1.91068547e-15 -4.37113883e-08 1
vn 4.37113883e-08 3.82137093e-15 1
vn -5.21253064e-16 4.37113883e-08 1
vn -4.37113883e-08 -7.64274186e-15 1
vn 1 0 0
vn -4.37113883e-08 1 0
vn -1 -8.74227766e-08 0
vn 1.19248806e-08 -1 0
vn 1 1.74845553e-07 0
vn -4.37113883e-08 -0 -1
vn 1.91068547e-15 -4.37113883e-08 -1
vn 4.37113883e-08 3.82137093e-15 -1
vn -5.21253064e-16 4.37113883e-08 -1
vn -4.37113883e-08 -7.64274186e-15 -1
f 2/2/2 6/6/6 7/7/7
f 3/3/3 7/7/7 8/8/8
f 4/4/4 8/8/8 9/9/9
f 5/5/5 9/9/9 10/10/10
f 6/6/6 11/11/11 7/7/7
f 7/7/7 12/12/12 8/8/8
f 8/8/8 13/13/13 9/9/9
f 9/9/9 14/14/14 10/10/10
)";

TEST(ObjFile, WorkedExampleOfFourSectorsAndTwoStacks) {
    const Sphere sphere(2.0f, 4, 2, true, 3);
    EXPECT_EQ(objText(sphere), kWorkedExample);
}

// What a reader of an OBJ file takes from it: the numbers after v, vt and vn,
// and the corners of every face.
struct ObjContent {
    std::vector<std::string> comments;
    std::vector<float> positions, texCoords, normals;
    std::vector<std::uint32_t> corners;  // from 0, as the sphere numbers them
    bool cornersAgree = true;            // v, vt and vn numbers equal at every corner
};

ObjContent readObj(const std::string& text) {
    ObjContent content;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "#") {
            content.comments.push_back(line.substr(2));
            continue;
        }
        std::vector<float>* list = kind == "v"    ? &content.positions
                                   : kind == "vt" ? &content.texCoords
                                   : kind == "vn" ? &content.normals
                                                  : nullptr;
        std::string word;
        while (words >> word) {
            if (list != nullptr) {
                list->push_back(std::strtof(word.c_str(), nullptr));
                continue;
            }
            unsigned long v = 0, vt = 0, vn = 0;
            const bool read = std::sscanf(word.c_str(), "%lu/%lu/%lu", &v, &vt, &vn) == 3;
            content.cornersAgree = content.cornersAgree && read && v == vt && vt == vn && v >= 1;
            content.corners.push_back(static_cast<std::uint32_t>(v - 1));
        }
    }
    return content;
}

// Bit for bit, so that -0 and 0 differ.
bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Counts {
    std::size_t vertices, triangles;
};

// Smooth: (S + 1)(T + 1) vertices, 2S(T - 1) triangles.
constexpr Counts smoothCounts(std::size_t s, std::size_t t) {
    return {(s + 1) * (t + 1), 2 * s * (t - 1)};
}
// Faceted, from 2 stacks up: 2S(2T - 1) vertices, 2S(T - 1) triangles.
constexpr Counts facetedCounts(std::size_t s, std::size_t t) {
    return {2 * s * (2 * t - 1), 2 * s * (t - 1)};
}

struct MeshCase {
    const char* name;
    float radius;
    int sectors, stacks;
    bool smooth;
    int upAxis;
    bool insideOut;
    Counts counts;  // in closed form
};

const MeshCase kMeshCases[] = {
    {"viewer smooth 36x18", 1.0f, 36, 18, true, 2, false, smoothCounts(36, 18)},
    {"viewer faceted 36x18", 1.0f, 36, 18, false, 2, false, facetedCounts(36, 18)},
    {"smooth 7x5 X r0.3 inside out", 0.3f, 7, 5, true, 1, true, smoothCounts(7, 5)},
    {"faceted 5x3 Z r2.5 inside out", 2.5f, 5, 3, false, 3, true, facetedCounts(5, 3)},
    // One stack faceted: S first-stack triangles of 3 vertices each.
    {"faceted 6x1", 1.0f, 6, 1, false, 2, false, {18, 6}},
    {"smooth 3x1: no triangles", 1.0f, 3, 1, true, 2, false, smoothCounts(3, 1)},
};

Sphere makeSphere(const MeshCase& c) {
    Sphere sphere(c.radius, c.sectors, c.stacks, c.smooth, c.upAxis);
    if (c.insideOut) {
        sphere.reverseNormals();
    }
    return sphere;
}

TEST(ObjFile, HoldsEveryListAsItIsWithCountsInClosedForm) {
    for (const MeshCase& c : kMeshCases) {
        SCOPED_TRACE(c.name);
        const Sphere sphere = makeSphere(c);
        std::ostringstream out;
        writeObj(sphere, out);
        const ObjContent content = readObj(out.str());
        EXPECT_EQ(content.positions.size(), 3 * c.counts.vertices);
        EXPECT_EQ(content.corners.size(), 3 * c.counts.triangles);
        EXPECT_TRUE(sameFloats(content.positions, sphere.getVertexCoords()));
        EXPECT_TRUE(sameFloats(content.normals, sphere.getNormalCoords()));
        EXPECT_TRUE(sameFloats(content.texCoords, sphere.getTexCoords()));
        EXPECT_EQ(content.corners, sphere.getTriangleIndices());
        EXPECT_TRUE(content.cornersAgree);
        ASSERT_EQ(content.comments.size(), 3u);
        EXPECT_EQ(content.comments[1].rfind(std::to_string(c.counts.vertices) + " vertices, " +
                                                std::to_string(c.counts.triangles) + " triangles ",
                                            0),
                  0u)
            << content.comments[1];
    }
}

TEST(ObjFile, InsideOutReversesEveryFaceAndSaysSo) {
    Sphere sphere(2.0f, 4, 2, true, 3);
    sphere.reverseNormals();
    const std::string text = objText(sphere);
    EXPECT_NE(text.find("\n# 15 vertices, 8 triangles clockwise seen from outside, normals inward "
                        "(turned inside out)\n"),
              std::string::npos);
    // The worked example's faces, each with its first and last corners swapped.
    // Vertex 6 keeps its place, (2, 0, 0), and its normal turns to (-1, -0, -0).
    EXPECT_NE(text.find("\nv 2 0 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nvn -1 -0 -0\n"), std::string::npos);
    const std::string faces = text.substr(text.find("\nf ") + 1);
    EXPECT_EQ(faces,
              "f 7/7/7 6/6/6 2/2/2\nf 8/8/8 7/7/7 3/3/3\nf 9/9/9 8/8/8 4/4/4\n"
              "f 10/10/10 9/9/9 5/5/5\nf 7/7/7 11/11/11 6/6/6\nf 8/8/8 12/12/12 7/7/7\n"
              "f 9/9/9 13/13/13 8/8/8\nf 10/10/10 14/14/14 9/9/9\n");

    // A faceted sphere's normals turn too, and its header says so.
    Sphere faceted(1.0f, 8, 4, false, 2);
    EXPECT_NE(objText(faceted).find("normals outward\n"), std::string::npos);
    faceted.reverseNormals();
    EXPECT_NE(objText(faceted).find("normals inward (turned inside out)\n"), std::string::npos);
}

// A locale whose decimal point is a comma and that groups thousands, as
// many users' locales do.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ObjFile, IgnoresTheStreamsLocaleAndFormatAndLeavesThemAsTheyWere) {
    const Sphere sphere(2.0f, 4, 2, true, 3);
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new CommaDecimals));
    out.precision(3);
    out.setf(std::ios::fixed, std::ios::floatfield);
    writeObj(sphere, out);
    EXPECT_EQ(out.str(), kWorkedExample);
    EXPECT_EQ(out.precision(), 3);
    EXPECT_EQ(out.flags() & std::ios::floatfield, std::ios::fixed);
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(out.getloc()).decimal_point(), ',');

    // A vertex count past a thousand is not grouped either.
    const Sphere large(1.0f, 36, 36, true, 2);
    std::ostringstream grouped;
    grouped.imbue(out.getloc());
    writeObj(large, grouped);
    EXPECT_NE(grouped.str().find("\n# 1369 vertices, 2520 triangles "), std::string::npos);
}

// The PLY header of the worked example's sphere, turned to the Y axis.
constexpr const char* kPlyHeader =
    "ply\n"
    "format binary_little_endian 1.0\n"
    "comment UV sphere: radius 2, 4 sectors, 2 stacks, smooth shading, up axis Y\n"
    "comment 15 vertices, 8 triangles counter-clockwise seen from outside, normals outward\n"
    "element vertex 15\n"
    "property float x\n"
    "property float y\n"
    "property float z\n"
    "property float nx\n"
    "property float ny\n"
    "property float nz\n"
    "property float s\n"
    "property float t\n"
    "element face 8\n"
    "property list uchar uint vertex_indices\n"
    "end_header\n";

std::uint32_t littleEndianAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

TEST(PlyFile, HeaderThenVerticesOf32BytesThenFacesOf13) {
    const Sphere sphere(2.0f, 4, 2, true, 2);
    std::ostringstream out;
    writePly(sphere, out);
    const std::string file = out.str();
    const std::string header = kPlyHeader;
    ASSERT_EQ(file.substr(0, header.size()), header);
    constexpr std::size_t kVertexBytes = 32;
    constexpr std::size_t kFaceBytes = 13;
    ASSERT_EQ(file.size(), header.size() + 15 * kVertexBytes + 8 * kFaceBytes);

    // Each vertex: x y z nx ny nz s t, the bits of the lists' floats.
    for (std::size_t k = 0; k < 15; ++k) {
        const std::size_t at = header.size() + kVertexBytes * k;
        const float expected[] = {
            sphere.getVertexCoords()[3 * k],     sphere.getVertexCoords()[3 * k + 1],
            sphere.getVertexCoords()[3 * k + 2], sphere.getNormalCoords()[3 * k],
            sphere.getNormalCoords()[3 * k + 1], sphere.getNormalCoords()[3 * k + 2],
            sphere.getTexCoords()[2 * k],        sphere.getTexCoords()[2 * k + 1]};
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(littleEndianAt(file, at + 4 * i), bitsOf(expected[i]))
                << "vertex " << k << ", float " << i;
        }
    }
    // Vertex 5 is (2, 0, 0) turned to Y up: (2, 0, -0), normal (1, 0, -0), s 0, t 0.5.
    const std::size_t vertex5 = header.size() + 5 * kVertexBytes;
    EXPECT_EQ(littleEndianAt(file, vertex5), 0x40000000u);       // 2.0f
    EXPECT_EQ(littleEndianAt(file, vertex5 + 12), 0x3F800000u);  // 1.0f
    EXPECT_EQ(littleEndianAt(file, vertex5 + 28), 0x3F000000u);  // 0.5f

    // Each face: the count 3 in one byte, then three 32-bit vertex numbers.
    const std::size_t faces = header.size() + 15 * kVertexBytes;
    for (std::size_t t = 0; t < 8; ++t) {
        const std::size_t at = faces + kFaceBytes * t;
        EXPECT_EQ(file[at], '\3') << "face " << t;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(littleEndianAt(file, at + 1 + 4 * corner),
                      sphere.getTriangleIndices()[3 * t + corner])
                << "face " << t << ", corner " << corner;
        }
    }
    // The first face is (1, 5, 6), byte by byte.
    EXPECT_EQ(file.substr(faces, 13), std::string("\3\1\0\0\0\5\0\0\0\6\0\0\0", 13));
}

TEST(PlyFile, CountsAndWindingOfEveryCase) {
    for (const MeshCase& c : kMeshCases) {
        SCOPED_TRACE(c.name);
        const Sphere sphere = makeSphere(c);
        std::ostringstream out;
        writePly(sphere, out);
        const std::string file = out.str();
        const std::size_t end = file.find("end_header\n");
        ASSERT_NE(end, std::string::npos);
        const std::size_t body = end + 11;
        EXPECT_NE(file.find("\nelement vertex " + std::to_string(c.counts.vertices) + "\n"),
                  std::string::npos);
        EXPECT_NE(file.find("\nelement face " + std::to_string(c.counts.triangles) + "\n"),
                  std::string::npos);
        EXPECT_NE(file.find(c.insideOut ? "normals inward" : "normals outward"), std::string::npos);
        ASSERT_EQ(file.size(), body + 32 * c.counts.vertices + 13 * c.counts.triangles);
        std::vector<std::uint32_t> corners;
        for (std::size_t t = 0; t < c.counts.triangles; ++t) {
            for (std::size_t corner = 0; corner < 3; ++corner) {
                corners.push_back(
                    littleEndianAt(file, body + 32 * c.counts.vertices + 13 * t + 1 + 4 * corner));
            }
        }
        EXPECT_EQ(corners, sphere.getTriangleIndices());
    }
}

}  // namespace
