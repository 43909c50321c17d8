#include "WebPage.h"

#include <sstream>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

std::string overlayLines(const Sphere& sphere) {
    std::ostringstream lines;
    lines.setf(std::ios::fixed);
    lines.precision(3);
    lines << "Sphere Radius: " << sphere.getRadius() << "\n"
          << "Sector Count: " << sphere.getSectorCount() << "\n"
          << "Stack Count: " << sphere.getStackCount() << "\n"
          << "Vertex Count: " << sphere.getVertexCount() << "\n"
          << "Index Count: " << sphere.getIndexCount() << "\n";
    return lines.str();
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
// clang-format on

}  // namespace

void showOnPage(const MeshSettings& settings, int renderMode, bool insideOut,
                const std::string& title, const Sphere& sphere) {
    sendToPage(settings.sectorCount, settings.stackCount, settings.smoothShading ? 1 : 0,
               settings.upAxis, renderMode, insideOut ? 1 : 0, title.c_str(),
               overlayLines(sphere).c_str());
}

// Emscripten's GLUT has no glutSetWindowTitle; in the browser the window's
// title is the page's.
extern "C" void glutSetWindowTitle(const char* title) {
    emscripten_set_window_title(title);
}

#endif
