#include "WebPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "OverlayLines.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <sstream>

#include "Sphere.h"
#endif

std::string overlayLines(float radius, const MeshSettings& settings, const MeshFigures& figures) {
    std::string text;
    for (const std::string& line :
         meshFigureLines(radius, settings.sectorCount, settings.stackCount, figures.vertexCount,
                         figures.indexCount)) {
        text += line + "\n";
    }
    return text;
}

WindowPosition windowPositionOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                                   int windowWidth, int windowHeight) {
    if (!(cssWidth > 0.0 && cssHeight > 0.0)) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none};
    }
    const double x = std::floor(cssX * windowWidth / cssWidth);
    const double y = std::floor(cssY * windowHeight / cssHeight);
    return {x + 0.5, y + 0.5};
}

WindowPixel windowPixelOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                             int windowWidth, int windowHeight) {
    constexpr double kFarthest = 16777216.0;  // 2^24
    const WindowPosition at =
        windowPositionOfCss(cssX, cssY, cssWidth, cssHeight, windowWidth, windowHeight);
    // Written so that a NaN fails too.
    if (!(std::abs(at.x) < kFarthest && std::abs(at.y) < kFarthest)) {
        return {false, 0, 0};
    }
    return {true, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
}

double windowPixelsOfCss(double cssPixels, double cssHeight, int windowHeight) {
    return cssHeight > 0.0 ? cssPixels * windowHeight / cssHeight : 0.0;
}

float floatOfPageNumber(double number) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(number) ? number
                                                 : std::clamp(number, -kLargest, kLargest));
}

#if defined(__EMSCRIPTEN__)

namespace {

// clang-format off
EM_JS(void, sendToPage, (int sectors, int stacks, int smooth, int upAxis, int renderMode,
                         int insideOut, int inspect, const char* title, const char* overlay), {
    if (Module.onViewerState) {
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
// clang-format on

int asInt(std::uint32_t number) {
    return static_cast<int>(number);  // two's complement: the page reads the bits back unsigned
}

}  // namespace

void showOnPage(const MeshSettings& settings, int renderMode, bool insideOut, bool inspect,
                const std::string& title, const std::string& overlay) {
    sendToPage(settings.sectorCount, settings.stackCount, settings.smoothShading ? 1 : 0,
               settings.upAxis, renderMode, insideOut ? 1 : 0, inspect ? 1 : 0, title.c_str(),
               overlay.c_str());
}

void showPickOnPage(const VertexReadout& picked, const std::string& line) {
    sendPickToPage(line.c_str(), picked.sphere, asInt(picked.triangle), asInt(picked.corners[0]),
                   asInt(picked.corners[1]), asInt(picked.corners[2]), asInt(picked.vertex));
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

#endif
