/*
 * Translates between the viewer and the web page around it: pointer positions and plain numbers
 * from the page become window pixels, floats and mesh settings, while meshes and viewer state
 * become text, SVG or OBJ bytes for the page. The picture and the OBJ file share one path, in
 * which the wanted settings are first held by applyMeshSettings and a fresh sphere is then built
 * from them. In the Emscripten build, the show functions flatten their arguments to integers and C
 * strings for small JavaScript functions, which do nothing unless the page has set the matching
 * Module callback. The exported C functions at the end run the other way, called by the page with
 * bare numbers.
 */
#include "WebPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MeshFiles.h"
#include "OverlayLines.h"
#include "SceneConstants.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#endif

std::string overlayLines(float radius, const MeshSettings& settings, const MeshFigures& figures) {
    std::string text;
    for (const std::string& line :
         meshFigureLines(radius, settings.sectorCount, settings.stackCount, figures.vertexCount,
                         figures.indexCount)) {
        // The last line gets its newline too, so the text ends with one.
        text += line + "\n";
    }
    return text;
}

WindowPosition windowPositionOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                                   int windowWidth, int windowHeight) {
    // Negated so that a NaN size is turned away along with zero and negative ones, before the
    // divisions below.
    if (!(cssWidth > 0.0 && cssHeight > 0.0)) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none};
    }
    // Floor, not a cast, keeps positions left of or above the canvas outside the window: -0.25
    // goes to -1 and ends as -0.5, where truncation would give 0.5, inside the first pixel. On a
    // 500 pixel window shown 250 CSS pixels wide, 100.3 scales to 200.6, floors to 200 and returns
    // the centre 200.5.
    const double x = std::floor(cssX * windowWidth / cssWidth);
    const double y = std::floor(cssY * windowHeight / cssHeight);
    return {x + 0.5, y + 0.5};
}

WindowPixel windowPixelOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                             int windowWidth, int windowHeight) {
    constexpr double kFarthest = 16777216.0;  // 2^24
    // Without a CSS size this comes back as NaN, which the range test below turns into an unknown
    // pixel.
    const WindowPosition at =
        windowPositionOfCss(cssX, cssY, cssWidth, cssHeight, windowWidth, windowHeight);
    // Written so that a NaN fails too.
    if (!(std::abs(at.x) < kFarthest && std::abs(at.y) < kFarthest)) {
        return {false, 0, 0};
    }
    // Takes the half pixel off again: 200.5 gives 200 and -0.5 gives -1. The range test above is
    // what keeps these casts to int defined.
    return {true, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
}

double windowPixelsOfCss(double cssPixels, double cssHeight, int windowHeight) {
    // The heights alone set the scale, for distances across as well: 10 CSS pixels on a 500 pixel
    // window shown 250 high are 20.
    return cssHeight > 0.0 ? cssPixels * windowHeight / cssHeight : 0.0;
}

float floatOfPageNumber(double number) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // The clamp is done in double, before the conversion, so 1e300 and infinity both become the
    // largest float.
    return static_cast<float>(std::isnan(number) ? number
                                                 : std::clamp(number, -kLargest, kLargest));
}

namespace {

// The settings as the viewer would take them from the page's controls.
MeshSettings heldSettings(const MeshSettings& wanted) {
    MeshSettings settings;
    applyMeshSettings(wanted, settings);
    return settings;
}

}  // namespace

Sphere middleSphere(const MeshSettings& wanted, bool insideOut) {
    const MeshSettings settings = heldSettings(wanted);
    Sphere sphere(kSphereRadius, settings.sectorCount, settings.stackCount, settings.smoothShading,
                  settings.upAxis);
    if (insideOut) {
        sphere.reverseNormals();
    }
    return sphere;
}

std::string unrolledMesh(const MeshSettings& wanted, bool insideOut,
                         const DiagramOptions& options) {
    const MeshSettings settings = heldSettings(wanted);
    // Tests the held counts, not the page's raw ones, and does so before any sphere is built.
    // Exactly 64 by 32 is still drawn; 65 sectors or 33 stacks are refused.
    if (settings.sectorCount > kMostUnrolledSectors || settings.stackCount > kMostUnrolledStacks) {
        return "The unrolled mesh is drawn for up to " + std::to_string(kMostUnrolledSectors) +
               " sectors and " + std::to_string(kMostUnrolledStacks) + " stacks: at " +
               std::to_string(settings.sectorCount) + " \u00d7 " +
               std::to_string(settings.stackCount) +
               " its triangles would be too small to tell apart.";
    }
    // middleSphere holds the settings once more, so this relies on held settings passing through
    // unchanged.
    return meshSvg(middleSphere(settings, insideOut), options);
}

void writeMiddleSphereObj(const MeshSettings& wanted, bool insideOut, std::ostream& out) {
    writeObj(middleSphere(wanted, insideOut), out);
}

#if defined(__EMSCRIPTEN__)

namespace {

// clang-format off
EM_JS(void, sendToPage, (int sectors, int stacks, int smooth, int upAxis, int renderMode,
                         int insideOut, int inspect, const char* title, const char* overlay), {
    if (Module.onViewerState) {
        // UTF8ToString copies the text into a JavaScript string, so the C pointers need to live
        // only as long as this call.
        Module.onViewerState({sectors: sectors, stacks: stacks, smooth: smooth !== 0, up: upAxis,
                              mode: renderMode, insideOut: insideOut !== 0,
                              inspect: inspect !== 0,
                              title: UTF8ToString(title), overlay: UTF8ToString(overlay)});
    }
});

// Vertex numbers are 32-bit unsigned: >>> 0 reads them so.
EM_JS(void, sendPickToPage, (const char* line, int sphere, int triangle, int cornerA, int cornerB,
                             int cornerC, int vertex), {
    if (Module.onPick) {
        // The sphere number stays signed, unlike the others, so that -1 still reaches the page as
        // -1.
        Module.onPick({line: UTF8ToString(line), sphere: sphere, triangle: triangle >>> 0,
                       corners: [cornerA >>> 0, cornerB >>> 0, cornerC >>> 0],
                       vertex: vertex >>> 0});
    }
});

EM_JS(void, sendMeshReport, (const char* report), {
    if (Module.onMeshReport) {
        Module.onMeshReport(UTF8ToString(report));
    }
});

EM_JS(void, sendTexture, (int made, const char* lines, const char* refusal), {
    if (Module.onEarthTexture) {
        Module.onEarthTexture({made: made !== 0, lines: UTF8ToString(lines),
                               refusal: UTF8ToString(refusal)});
    }
});

// A copy of the bytes, which the page keeps: the module's memory is reused.
EM_JS(void, sendPieceToPage, (const char* bytes, int length), {
    if (Module.onObjPiece) {
        // A pointer is a byte offset into the module's memory, so it indexes HEAPU8 directly.
        Module.onObjPiece(HEAPU8.slice(bytes, bytes + length));
    }
});
// clang-format on

int asInt(std::uint32_t number) {
    // For example, 4294967295 crosses as -1, and >>> 0 makes it 4294967295 again.
    return static_cast<int>(number);  // two's complement: the page reads the bits back unsigned
}

// A stream that hands every piece written to it to the page, keeping none.
class PagePieces : public std::streambuf {
protected:
    // The class sets up no put area, so block writes arrive here directly. Returning the full
    // count tells the stream that everything was taken.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        sendPieceToPage(bytes, static_cast<int>(count));
        return count;
    }
    // Without a put area, each character put singly lands here and goes out as a piece of one
    // byte. An eof argument carries no character, so nothing is sent, and not_eof still reports
    // success for it.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            sendPieceToPage(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
};

MeshSettings settingsOf(int sectors, int stacks, int smooth, int upAxis) {
    return MeshSettings{sectors, stacks, smooth != 0, upAxis};
}

}  // namespace

void showOnPage(const MeshSettings& settings, const MeshFigures& figures, int renderMode,
                bool insideOut, bool inspect) {
    // The temporary strings behind both c_str() pointers last until the whole call has returned.
    sendToPage(settings.sectorCount, settings.stackCount, settings.smoothShading ? 1 : 0,
               settings.upAxis, renderMode, insideOut ? 1 : 0, inspect ? 1 : 0,
               windowTitle(settings, figures).c_str(),
               overlayLines(kSphereRadius, settings, figures).c_str());
}

void showPickOnPage(const VertexReadout& picked) {
    sendPickToPage(readoutLine(picked).c_str(), picked.sphere, asInt(picked.triangle),
                   asInt(picked.corners[0]), asInt(picked.corners[1]), asInt(picked.corners[2]),
                   asInt(picked.vertex));
}

void showMeshReportOnPage(const Sphere& mesh) {
    std::ostringstream report;
    mesh.printReport(report);
    sendMeshReport(report.str().c_str());
}

void showTextureOnPage(bool made, const std::string& lines, const std::string& refusal) {
    sendTexture(made ? 1 : 0, lines.c_str(), refusal.c_str());
}

// Emscripten's GLUT has no glutSetWindowTitle; in the browser the window's
// title is the page's.
extern "C" void glutSetWindowTitle(const char* title) {
    emscripten_set_window_title(title);
}

// What the page calls for the middle sphere at the settings it shows.
extern "C" {
// Its unrolled mesh (unrolledMesh), with the vertex markedVertex marked
// (none if negative) in the triangle markedTriangle (none if negative), for
// a picture shown shownWidth CSS pixels across (0: its own width). The text
// stays until the next call.
EMSCRIPTEN_KEEPALIVE const char* spheremodernMeshSvg(int sectors, int stacks, int smooth,
                                                     int upAxis, int insideOut, int markedVertex,
                                                     int markedTriangle, double shownWidth) {
    // Static because the returned pointer must outlive the call; the next call replaces the text,
    // so the page has to copy it before then.
    static std::string text;
    DiagramOptions options;
    options.shownWidth = shownWidth;
    // A triangle counts only together with a vertex: markedVertex -1 with markedTriangle 5 marks
    // nothing.
    if (markedVertex >= 0) {
        options.marked = MarkedVertex{static_cast<std::uint32_t>(markedVertex), std::nullopt};
        if (markedTriangle >= 0) {
            options.marked->triangle = static_cast<std::uint32_t>(markedTriangle);
        }
    }
    text = unrolledMesh(settingsOf(sectors, stacks, smooth, upAxis), insideOut != 0, options);
    return text.c_str();
}

// Its OBJ file, handed piece by piece to Module.onObjPiece (a Uint8Array
// each), all before it returns.
EMSCRIPTEN_KEEPALIVE void spheremodernWriteObj(int sectors, int stacks, int smooth, int upAxis,
                                               int insideOut) {
    PagePieces pieces;
    // The stream needs no flush at the end, since its buffer passes on every byte at once.
    std::ostream out(&pieces);
    writeMiddleSphereObj(settingsOf(sectors, stacks, smooth, upAxis), insideOut != 0, out);
}
}

#endif
