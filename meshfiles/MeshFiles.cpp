#include "MeshFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// Text and bytes are handed to the caller's stream in pieces of about 64 KiB
// (some 1500 lines of text), so that a large mesh never sits in memory twice.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
constexpr int kPieceLines = 1500;

// A string stream that formats numbers the same way everywhere: the classic
// locale (a '.' and no digit grouping, whatever the program's locale) and
// enough digits for every float to read back as itself.
struct NumberText {
    std::ostringstream text;
    NumberText() {
        text.imbue(std::locale::classic());
        text.precision(std::numeric_limits<float>::max_digits10);
    }
    int lines = 0;
    // Ends a line; hands what has gathered to `out` once it fills a piece.
    void endLine(std::ostream& out) {
        text << '\n';
        if (++lines == kPieceLines) {
            passOn(out);
        }
    }
    void passOn(std::ostream& out) {
        const std::string piece = text.str();
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        text.str(std::string());
        lines = 0;
    }
};

// Whether the normals point toward the centre, as after reverseNormals: the
// sum of every normal's dot product with its position is negative. A mesh
// whose normals have no part along the radius (all zero, or all in planes
// through the centre, as for fewer than 3 sectors faceted) counts as outward.
bool normalsPointIn(const Sphere& sphere) {
    const std::vector<float>& positions = sphere.getVertexCoords();
    const std::vector<float>& normals = sphere.getNormalCoords();
    double sum = 0.0;
    for (std::size_t i = 0; i < positions.size() && i < normals.size(); ++i) {
        sum += static_cast<double>(positions[i]) * normals[i];
    }
    return sum < 0.0;
}

// The comment lines both files open with, without their comment marks.
std::vector<std::string> describe(const Sphere& sphere) {
    const bool inward = normalsPointIn(sphere);
    NumberText first;
    first.text << "UV sphere: radius " << sphere.getRadius() << ", " << sphere.getSectorCount()
               << " sectors, " << sphere.getStackCount() << " stacks, "
               << (sphere.getSmoothShading() ? "smooth" : "faceted") << " shading, up axis "
               << sphere.getUpAxisName();
    NumberText second;
    second.text << sphere.getVertexCount() << " vertices, " << sphere.getTriangleCount()
                << " triangles "
                << (inward ? "clockwise seen from outside, normals inward (turned inside out)"
                           : "counter-clockwise seen from outside, normals outward");
    return {first.text.str(), second.text.str()};
}

void appendLittleEndian(std::vector<char>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFU));
    }
}

void appendLittleEndian(std::vector<char>& bytes, float value) {
    static_assert(sizeof(float) == sizeof(std::uint32_t) && std::numeric_limits<float>::is_iec559,
                  "PLY floats are IEEE 754 single precision");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(bytes, bits);
}

void passOnBytes(std::vector<char>& bytes, std::ostream& out, bool always) {
    if (always || bytes.size() >= kPieceBytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.clear();
    }
}

// The lists both files are written from. The sphere keeps them in step:
// three position and normal floats and two texture coordinates per vertex.
struct MeshLists {
    const std::vector<float>& positions;
    const std::vector<float>& normals;
    const std::vector<float>& texCoords;
    const std::vector<std::uint32_t>& triangles;
    std::size_t vertices;
    explicit MeshLists(const Sphere& sphere)
        : positions(sphere.getVertexCoords()),
          normals(sphere.getNormalCoords()),
          texCoords(sphere.getTexCoords()),
          triangles(sphere.getTriangleIndices()),
          vertices(sphere.getVertexCount()) {}
};

}  // namespace

void writeObj(const Sphere& sphere, std::ostream& out) {
    const MeshLists mesh(sphere);
    NumberText text;
    for (const std::string& line : describe(sphere)) {
        text.text << "# " << line << '\n';
    }
    text.text << "# v, vt and vn share their numbers: face corners are vertex/vertex/vertex\n";
    for (std::size_t k = 0; k < mesh.vertices; ++k) {
        text.text << "v " << mesh.positions[3 * k] << ' ' << mesh.positions[3 * k + 1] << ' '
                  << mesh.positions[3 * k + 2];
        text.endLine(out);
    }
    for (std::size_t k = 0; k < mesh.vertices; ++k) {
        text.text << "vt " << mesh.texCoords[2 * k] << ' ' << mesh.texCoords[2 * k + 1];
        text.endLine(out);
    }
    for (std::size_t k = 0; k < mesh.vertices; ++k) {
        text.text << "vn " << mesh.normals[3 * k] << ' ' << mesh.normals[3 * k + 1] << ' '
                  << mesh.normals[3 * k + 2];
        text.endLine(out);
    }
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        text.text << 'f';
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            // Fewer than 2^31 vertices, so the number fits.
            const std::uint32_t number = mesh.triangles[corner] + 1;
            text.text << ' ' << number << '/' << number << '/' << number;
        }
        text.endLine(out);
    }
    text.passOn(out);
}

std::string objText(const Sphere& sphere) {
    std::ostringstream text;
    writeObj(sphere, text);
    return text.str();
}

void writePly(const Sphere& sphere, std::ostream& out) {
    const MeshLists mesh(sphere);
    NumberText header;
    header.text << "ply\nformat binary_little_endian 1.0\n";
    for (const std::string& line : describe(sphere)) {
        header.text << "comment " << line << '\n';
    }
    header.text << "element vertex " << mesh.vertices << '\n';
    for (const char* name : {"x", "y", "z", "nx", "ny", "nz", "s", "t"}) {
        header.text << "property float " << name << '\n';
    }
    header.text << "element face " << sphere.getTriangleCount() << '\n'
                << "property list uchar uint vertex_indices\n"
                << "end_header\n";
    header.passOn(out);

    std::vector<char> bytes;
    bytes.reserve(kPieceBytes + 64);
    for (std::size_t k = 0; k < mesh.vertices; ++k) {
        for (const float value :
             {mesh.positions[3 * k], mesh.positions[3 * k + 1], mesh.positions[3 * k + 2],
              mesh.normals[3 * k], mesh.normals[3 * k + 1], mesh.normals[3 * k + 2],
              mesh.texCoords[2 * k], mesh.texCoords[2 * k + 1]}) {
            appendLittleEndian(bytes, value);
        }
        passOnBytes(bytes, out, false);
    }
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        bytes.push_back(3);
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            appendLittleEndian(bytes, mesh.triangles[corner]);
        }
        passOnBytes(bytes, out, false);
    }
    passOnBytes(bytes, out, true);
}
