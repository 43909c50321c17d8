#include "WebPage.h"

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

#if defined(__EMSCRIPTEN__)

namespace {

// clang-format off
EM_JS(void, sendToPage, (int sectors, int stacks, int smooth, int upAxis, int renderMode,
                         int insideOut, const char* title, const char* overlay), {
    if (Module.onViewerState) {
        Module.onViewerState({sectors: sectors, stacks: stacks, smooth: smooth !== 0, up: upAxis,
                              mode: renderMode, insideOut: insideOut !== 0,
                              title: UTF8ToString(title), overlay: UTF8ToString(overlay)});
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

}  // namespace

void showOnPage(const MeshSettings& settings, int renderMode, bool insideOut,
                const std::string& title, const std::string& overlay) {
    sendToPage(settings.sectorCount, settings.stackCount, settings.smoothShading ? 1 : 0,
               settings.upAxis, renderMode, insideOut ? 1 : 0, title.c_str(), overlay.c_str());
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
