/*
 * Produces named blocks of text by running Sphere and Bmp on small fixed inputs, and pastes them
 * into a page between marker lines. docFigures() calls a builder for each figure; the builders
 * make their own spheres or image and return a string, so they share constants but no changing
 * state. refreshQuotedFigures() looks up each quoted name in that list and rebuilds the page in a
 * separate string, which replaces the page once the whole pass has succeeded.
 */
#include "DocFigures.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Bmp.h"
#include "Sphere.h"

namespace {

// The viewer's spheres; the small one the pictures show is in DocFigures.h.
constexpr float viewerRadius = 1.0f;
constexpr int viewerSectors = 36;
constexpr int viewerStacks = 18;
constexpr int zUp = 3;

// Floats in the stream's default format, the one the report uses too.
std::string triple(const std::vector<float>& list, std::size_t first) {
    // The argument `first` is an index into the flat float list, not a vertex number: vertex 37
    // starts at float 111. at() throws std::out_of_range when one of the three lies past the end.
    std::ostringstream out;
    out << "(" << list.at(first) << ", " << list.at(first + 1) << ", " << list.at(first + 2) << ")";
    return out.str();
}

std::string pair(const std::vector<float>& list, std::size_t first) {
    std::ostringstream out;
    out << "(" << list.at(first) << ", " << list.at(first + 1) << ")";
    return out.str();
}

std::string triangle(const std::vector<std::uint32_t>& indices, std::size_t first) {
    return "(" + std::to_string(indices.at(first)) + ", " + std::to_string(indices.at(first + 1)) +
           ", " + std::to_string(indices.at(first + 2)) + ")";
}

std::string report(const Sphere& sphere) {
    std::ostringstream out;
    sphere.printReport(out);
    return out.str();
}

std::string countsOfSmallSpheres() {
    const Sphere smooth(viewerRadius, pictureSectors, pictureStacks, true, yUp);
    const Sphere faceted(viewerRadius, pictureSectors, pictureStacks, false, yUp);
    // setw holds for the next insertion only and is repeated per column, while left and right stay
    // in force, hence the switch back before the numbers.
    const auto row = [&](const char* what, std::size_t a, std::size_t b) {
        std::ostringstream out;
        out << std::left << std::setw(26) << what << std::right << std::setw(7) << a << std::setw(9)
            << b << "\n";
        return out.str();
    };
    std::ostringstream out;
    out << pictureSectors << " sectors x " << pictureStacks << " stacks          smooth  faceted\n";
    out << row("vertices", smooth.getVertexCount(), faceted.getVertexCount());
    out << row("triangles", smooth.getTriangleCount(), faceted.getTriangleCount());
    out << row("triangle indices", smooth.getIndexCount(), faceted.getIndexCount());
    out << row("wire segments", smooth.getEdgeIndices().size() / 2,
               faceted.getEdgeIndices().size() / 2);
    out << row("packed floats", smooth.getPackedVertices().size(),
               faceted.getPackedVertices().size());
    out << row("packed bytes", smooth.getPackedVertices().size() * sizeof(float),
               faceted.getPackedVertices().size() * sizeof(float));
    return out.str();
}

// The triangles of the small smooth sphere, grouped by the stack they sit
// in (the ring of their upper corners), with the first two of each.
std::string trianglesByStack() {
    const Sphere smooth(viewerRadius, pictureSectors, pictureStacks, true, yUp);
    const std::vector<std::uint32_t>& indices = smooth.getTriangleIndices();
    const std::vector<float>& texCoords = smooth.getTexCoords();
    std::map<int, std::vector<std::size_t>> byStack;
    // n is the position of a triangle's first index, not the triangle's number. Written as n + 2 <
    // size(), the test also works for an empty list, where size() - 2 would wrap round to a huge
    // value.
    for (std::size_t n = 0; n + 2 < indices.size(); n += 3) {
        float top = 1.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            // Texture coordinates are s, t pairs, so t of vertex v is at 2 * v + 1. The smallest t
            // of the three corners is that of the upper ring.
            top = std::fmin(top, texCoords.at(2 * std::size_t{indices[n + c]} + 1));
        }
        // Corners at t 0.25, 0.5 and 0.5 with 4 stacks give 0.25 * 4 = 1, so stack 1. lround
        // absorbs small float errors; a plain cast would turn 0.9999 into 0.
        byStack[static_cast<int>(std::lround(top * pictureStacks))].push_back(n);
    }
    std::ostringstream out;
    for (int stack = 0; stack < pictureStacks; ++stack) {
        // operator[] adds an empty list for a stack without triangles, so that stack still gets
        // its line, with a count of 0.
        const std::vector<std::size_t>& firsts = byStack[stack];
        out << "stack " << stack << " (rings " << stack << " and " << stack + 1
            << "): " << std::setw(2) << firsts.size() << " triangles";
        for (std::size_t n = 0; n < firsts.size() && n < 2; ++n) {
            out << "  " << triangle(indices, firsts[n]);
        }
        out << (firsts.size() > 2 ? "  ...\n" : "\n");
    }
    const std::vector<std::uint32_t>& edges = smooth.getEdgeIndices();
    out << "first wire segments:";
    for (std::size_t n = 0; n + 1 < edges.size() && n < 8; n += 2) {
        out << "  (" << edges[n] << ", " << edges[n + 1] << ")";
    }
    out << "  ...\n";
    return out.str();
}

std::string upAxisTurn() {
    const Sphere zUpSphere(viewerRadius, viewerSectors, viewerStacks, true, zUp);
    const Sphere yUpSphere(viewerRadius, viewerSectors, viewerStacks, true, yUp);
    // A ring holds one vertex more than there are sectors, so with 36 sectors ring 0 takes
    // vertices 0 to 36 and ring 1 starts at 37.
    const std::size_t ringOneStart = viewerSectors + 1;
    const std::size_t last = zUpSphere.getVertexCount() - 1;
    std::ostringstream out;
    // This heading is fixed text and has to be changed by hand along with the viewer constants.
    out << "36 x 18 smooth sphere, radius 1: positions before and after the turn\n";
    const auto rows = [&](const std::string& what, std::size_t vertex) {
        out << what << "\n";
        out << "  generated, Z up  " << triple(zUpSphere.getVertexCoords(), 3 * vertex) << "\n";
        out << "  turned, Y up     " << triple(yUpSphere.getVertexCoords(), 3 * vertex) << "\n";
    };
    rows("vertex 0 (north pole)", 0);
    rows("vertex " + std::to_string(ringOneStart) + " (ring 1, sector 0)", ringOneStart);
    rows("vertex " + std::to_string(last) + " (south pole)", last);
    return out.str();
}

std::string packedEntry() {
    const Sphere sphere(viewerRadius, viewerSectors, viewerStacks, true, yUp);
    const std::size_t vertex = viewerSectors + 1;
    // The stride and the kPacked offsets are in bytes but the list is indexed by float, hence the
    // divisions by sizeof(float). With a 32-byte stride an entry is 8 floats, and entry 37 starts
    // at float 296, byte 1184.
    const std::size_t floats = static_cast<std::size_t>(sphere.getPackedStride()) / sizeof(float);
    const std::vector<float>& packed = sphere.getPackedVertices();
    std::ostringstream out;
    out << "packedStride: " << sphere.getPackedStride() << " bytes, " << packed.size()
        << " floats in all (" << packed.size() * sizeof(float) << " bytes)\n";
    out << "entry " << vertex << " starts at float " << vertex * floats << ", byte "
        << vertex * static_cast<std::size_t>(sphere.getPackedStride()) << "\n";
    const std::size_t entry = vertex * floats;
    // The byte ranges in these labels are literals, while the values are read through the offset
    // constants; a change of the packed layout has to be made in both.
    out << "  bytes  0-11  position  "
        << triple(packed, entry + kPackedPositionOffset / sizeof(float)) << "\n";
    out << "  bytes 12-23  normal    "
        << triple(packed, entry + kPackedNormalOffset / sizeof(float)) << "\n";
    out << "  bytes 24-31  s, t      "
        << pair(packed, entry + kPackedTexCoordOffset / sizeof(float)) << "\n";
    return out.str();
}

std::string insideOut() {
    Sphere sphere(viewerRadius, viewerSectors, viewerStacks, true, yUp);
    const std::size_t vertex = viewerSectors + 1;
    std::ostringstream out;
    // The lambda holds the sphere by reference and reads it afresh at each call. The first call
    // must therefore come before reverseNormals(), which changes the sphere in place.
    const auto rows = [&](const char* when) {
        out << when << "\n";
        out << "  first triangle           " << triangle(sphere.getTriangleIndices(), 0) << "\n";
        out << "  normal of vertex " << vertex << "      "
            << triple(sphere.getNormalCoords(), 3 * vertex) << "\n";
        out << "  packed entry " << vertex << ", normal  "
            << triple(sphere.getPackedVertices(),
                      kPackedFloats * vertex + kPackedNormalOffset / sizeof(float))
            << "\n";
    };
    rows("36 x 18 smooth sphere as generated");
    sphere.reverseNormals();
    rows("after reverseNormals()");
    return out.str();
}

// Every copy of one grid point in the small faceted sphere, next to the
// single vertex the smooth sphere keeps there.
std::string cornerCopies() {
    const Sphere smooth(viewerRadius, pictureSectors, pictureStacks, true, yUp);
    const Sphere faceted(viewerRadius, pictureSectors, pictureStacks, false, yUp);
    const int ring = pictureStacks / 2;
    const int sector = pictureSectors / 2;
    // Smooth vertices are numbered ring by ring, pictureSectors + 1 to a ring: ring 2, sector 4 is
    // 2 * 9 + 4 = 22.
    const std::size_t smoothVertex = static_cast<std::size_t>(ring) * (pictureSectors + 1) + sector;
    const std::vector<float>& smoothTex = smooth.getTexCoords();
    std::ostringstream out;
    out << "grid point (ring " << ring << ", sector " << sector
        << "), s, t = " << pair(smoothTex, 2 * smoothVertex) << ", on the 8 x 4 spheres\n";
    // triple() returns a finished string, so setw(26) pads the whole triple; inserting the floats
    // one by one would pad only the first piece.
    out << "smooth   vertex " << std::setw(3) << smoothVertex << "  position " << std::left
        << std::setw(26) << triple(smooth.getVertexCoords(), 3 * smoothVertex) << " normal "
        << triple(smooth.getNormalCoords(), 3 * smoothVertex) << std::right << "\n";
    const std::vector<float>& tex = faceted.getTexCoords();
    for (std::size_t vertex = 0; vertex < faceted.getTexCoordCount(); ++vertex) {
        // Copies are found by s and t, which needs no knowledge of how the faceted sphere numbers
        // its vertices. The comparison is exact: a copy differing in the last bit would not be
        // listed.
        if (tex[2 * vertex] == smoothTex[2 * smoothVertex] &&
            tex[2 * vertex + 1] == smoothTex[2 * smoothVertex + 1]) {
            out << "faceted  vertex " << std::setw(3) << vertex << "  position " << std::left
                << std::setw(26) << triple(faceted.getVertexCoords(), 3 * vertex) << " normal "
                << triple(faceted.getNormalCoords(), 3 * vertex) << std::right << "\n";
        }
    }
    return out.str();
}

// The largest mesh a Sphere makes, as the constant the constructor checks.
std::string sphereLimits() {
    std::ostringstream out;
    out << "Sphere::kMaxVertexCount  " << Sphere::kMaxVertexCount << " vertices\n";
    // Widened to 64 bits before multiplying, so the products do not wrap at 32 bits.
    out << "packed list at the limit " << std::uint64_t{Sphere::kMaxVertexCount} * kPackedFloats
        << " floats (" << std::uint64_t{Sphere::kMaxVertexCount} * kPackedFloats * sizeof(float)
        << " bytes)\n";
    out << "largest 32-bit int       " << INT32_MAX << "\n";
    return out.str();
}

// Puts " | " before each new group; a group of 0 means no bars. Eight bytes in groups of 6 get one
// bar, before the byte at n = 6. The caller must make sure that `count` bytes can be read, since
// nothing here checks it.
std::string hexBytes(const std::uint8_t* bytes, std::size_t count, std::size_t group) {
    std::string text;
    for (std::size_t n = 0; n < count; ++n) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", bytes[n]);
        text += (n == 0 ? "" : (group > 0 && n % group == 0) ? " | " : " ") + std::string(digits);
    }
    return text;
}

// The smallest picture with padded rows: 2 x 2 pixels, 24 bits, stored
// bottom row first, each 6-byte row followed by 2 pad bytes.
const std::uint8_t exampleBmp[70] = {
    0x42, 0x4D, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,  // file
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // size, w, h
    0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,  // planes .. size
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // resolutions
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // colour counts
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,  // bottom row: blue, green, pad
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,  // top row: red, white, pad
};
// A 14-byte file header and a 40-byte info header precede the pixels. Two rows of exampleStride
// bytes then end at 54 + 2 * 8 = 70, the size of the array.
constexpr std::size_t exampleDataOffset = 54;
constexpr std::size_t exampleStride = 8;

// Bmp::load is given a file name, so the array goes through a temporary file. If that file cannot
// be made or loaded, the text so far is returned with a line saying so, and the figure still ends
// with a newline.
std::string bmpExample() {
    std::ostringstream out;
    out << "stored rows, from byte " << exampleDataOffset << " (bottom row first):\n";
    out << "  row 1 (bottom)  " << hexBytes(exampleBmp + exampleDataOffset, exampleStride, 6)
        << "\n";
    out << "  row 0 (top)     "
        << hexBytes(exampleBmp + exampleDataOffset + exampleStride, exampleStride, 6) << "\n";

    const std::filesystem::path pattern =
        std::filesystem::temp_directory_path() / "spherediagram-XXXXXX";
    // mkstemp creates and opens the file and overwrites the six X in place with the name it chose,
    // so it needs a writable buffer.
    std::string name = pattern.string();
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        return out.str() + "(no temporary file for the example could be made)\n";
    }
    // write may store fewer bytes than asked for, so anything but the full 70 counts as failure,
    // and load is then not tried.
    const bool written = ::write(descriptor, exampleBmp, sizeof exampleBmp) ==
                         static_cast<ssize_t>(sizeof exampleBmp);
    ::close(descriptor);
    Bmp image;
    const bool loaded = written && image.load(name.c_str());
    // Removed before the result is tested, so that a failed load leaves no file behind either.
    std::remove(name.c_str());
    if (!loaded) {
        return out.str() + "load failed: " + image.lastError + "\n";
    }

    const std::size_t rowBytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bitCount / 8);
    const std::size_t size = static_cast<std::size_t>(image.dataSize);
    out << "after load: width " << image.width << ", height " << image.height << ", bitCount "
        << image.bitCount << ", dataSize " << image.dataSize << ", lastError \"" << image.lastError
        << "\"\n";
    // hexBytes reads through a bare pointer, so both vectors must hold `size` bytes; otherwise the
    // two lines are left out.
    if (image.pixels.size() >= size && image.pixelsRgb.size() >= size) {
        out << "  pixels     (B, G, R)  " << hexBytes(image.pixels.data(), size, rowBytes) << "\n";
        out << "  pixelsRgb  (R, G, B)  " << hexBytes(image.pixelsRgb.data(), size, rowBytes)
            << "\n";
    }
    return out.str();
}

bool startsLine(const std::string& text, std::size_t position) {
    return position == 0 || text[position - 1] == '\n';
}

// The first `marker` at or after `from` that begins a line; a marker quoted
// in the middle of a line is prose, not a marker.
std::size_t findAtLineStart(const std::string& page, const std::string& marker, std::size_t from) {
    // After a hit in mid-line the search resumes one character on. The npos test comes first, so
    // startsLine never indexes the page with npos.
    std::size_t found = page.find(marker, from);
    while (found != std::string::npos && !startsLine(page, found)) {
        found = page.find(marker, found + 1);
    }
    return found;
}

}  // namespace

// Pages use these names in their markers, so renaming one makes refreshQuotedFigures fail on a
// page that still quotes the old name. Each call computes the figures again, temporary file
// included.
std::vector<DocFigure> docFigures() {
    return {
        {"report-36x18", report(Sphere(viewerRadius, viewerSectors, viewerStacks, true, yUp))},
        {"report-faceted-36x18",
         report(Sphere(viewerRadius, viewerSectors, viewerStacks, false, yUp))},
        {"counts-8x4", countsOfSmallSpheres()},
        {"triangles-8x4", trianglesByStack()},
        {"corner-copies-8x4", cornerCopies()},
        {"up-axis", upAxisTurn()},
        {"inside-out", insideOut()},
        {"packed-entry", packedEntry()},
        {"bmp-2x2", bmpExample()},
        {"sphere-limits", sphereLimits()},
    };
}

bool refreshQuotedFigures(std::string& page, const std::vector<DocFigure>& figures,
                          std::string& error) {
    static const std::string openMarker = "<!-- figure: ";
    // The newline is part of the marker's end, so a blank or carriage return after the arrow makes
    // the marker malformed.
    static const std::string openMarkerEnd = " -->\n";
    static const std::string closeMarker = "<!-- end of figure -->";

    std::string refreshed;
    std::size_t copied = 0;  // page[0, copied) is already in refreshed
    std::size_t search = 0;
    while (true) {
        const std::size_t open = findAtLineStart(page, openMarker, search);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t nameStart = open + openMarker.size();
        const std::size_t lineEnd = page.find('\n', nameStart);
        const std::size_t nameEnd = page.find(openMarkerEnd, nameStart);
        // The search for the name's end can run on to a later line, so it must meet this line's
        // end. For "up-axis" at the start of a page, nameStart is 13, nameEnd 20 and lineEnd 24,
        // and 20 + 5 - 1 = 24 holds. An empty name is refused too.
        if (nameEnd == std::string::npos || lineEnd == std::string::npos ||
            nameEnd + openMarkerEnd.size() - 1 != lineEnd || nameEnd == nameStart) {
            error = "malformed figure marker: " + page.substr(open, lineEnd == std::string::npos
                                                                        ? std::string::npos
                                                                        : lineEnd - open);
            return false;
        }
        const std::string name = page.substr(nameStart, nameEnd - nameStart);
        const std::size_t bodyStart = lineEnd + 1;

        const std::size_t close = findAtLineStart(page, closeMarker, bodyStart);
        const std::size_t nextOpen = findAtLineStart(page, openMarker, bodyStart);
        // npos is the largest size_t, so nextOpen < close is false when no further figure opens.
        // If one opens before the closing line, going on would swallow the text between them.
        if (close == std::string::npos || nextOpen < close) {
            error = "figure \"" + name + "\" has no \"" + closeMarker + "\" line after it";
            return false;
        }

        const DocFigure* figure = nullptr;
        // The loop does not stop at a match, so of two figures with the same name the later one is
        // used.
        for (const DocFigure& candidate : figures) {
            if (candidate.name == name) {
                figure = &candidate;
            }
        }
        if (figure == nullptr) {
            error = "the page quotes a figure \"" + name + "\" that the program does not make";
            return false;
        }

        // Copies the text since the last figure plus the opening marker line; the old body, from
        // bodyStart to close, is passed over.
        refreshed.append(page, copied, bodyStart - copied);
        // The closing fence gets a line of its own only because the figure's text ends with a
        // newline.
        refreshed += "```text\n" + figure->text + "```\n";
        // The closing marker is not copied yet: it goes out with the next stretch of page text or
        // the final append.
        copied = close;
        search = close + closeMarker.size();
    }
    refreshed.append(page, copied, std::string::npos);
    // This is the first write to page, after the last `return false`, which keeps it unchanged on
    // failure.
    page = std::move(refreshed);
    return true;
}
