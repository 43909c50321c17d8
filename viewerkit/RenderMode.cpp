#include "RenderMode.h"

#include "GlHeaders.h"

void stepRenderMode(int& renderMode) {
    renderMode = (renderMode + 1) % 3;
    setRenderModeState(renderMode);
}

void setRenderModeState(int renderMode) {
#if !defined(__EMSCRIPTEN__)
    static constexpr GLenum kPolygonModes[] = {GL_FILL, GL_LINE, GL_POINT};
    glPolygonMode(GL_FRONT_AND_BACK, kPolygonModes[renderMode]);
#endif
    // Lines and points show the far side too, so nothing is hidden or culled.
    if (renderMode == 0) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
}
