/*
 * Writes smoothSphere's figures as text over the scene. drawInfoOverlay swaps both matrices for a
 * pixel-sized projection and passes each line to drawText. The modelview mode must be current on
 * entry, since the first push acts on whichever stack is selected.
 */
#include <string>

#include "GlutHeaders.h"
#include "OverlayLines.h"
#include "Viewer.h"

namespace {

constexpr float kTextColour[] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kLeftMargin = 1;
constexpr int kLineStep = 13;  // the 8 x 13 font's height

}  // namespace

void drawInfoOverlay() {
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel, origin at the lower-left corner.
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);

    int lineNumber = 0;
    for (const std::string& line : meshFigureLines(
             smoothSphere.getRadius(), smoothSphere.getSectorCount(), smoothSphere.getStackCount(),
             smoothSphere.getVertexCount(), smoothSphere.getIndexCount())) {
        ++lineNumber;
        // Baselines count down from the top edge: a window 500 pixels high puts the first two at
        // 487 and 474.
        drawText(line.c_str(), kLeftMargin, windowHeight - kLineStep * lineNumber, kTextColour,
                 GLUT_BITMAP_8_BY_13);
    }

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawText(const char* text, int x, int y, const float* colour, void* font) {
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT);
    // Plain colour for the glyphs.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Colour comes before glRasterPos2i, which latches it for the glyphs.
    glColor4fv(colour);
    glRasterPos2i(x, y);
    for (const char* character = text; *character != '\0'; ++character) {
        glutBitmapCharacter(font, static_cast<unsigned char>(*character));
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPopAttrib();
}
