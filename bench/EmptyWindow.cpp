// The idle benchmark's peer: a freeglut window of the viewer's size and mode
// with the viewer's 33 ms timer, drawing nothing. With --clear-and-swap every
// tick clears the window and swaps its buffers, the cheapest frame there is.

#include <cstring>

#include "GlutHeaders.h"
#include "SceneConstants.h"

namespace {

bool clearAndSwap = false;

void onDisplay() {
    if (clearAndSwap) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glutSwapBuffers();
    }
}

void onTimer(int value) {
    glutTimerFunc(static_cast<unsigned int>(value), onTimer, value);
    if (clearAndSwap) {
        glutPostRedisplay();
    }
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    clearAndSwap = argc > 1 && std::strcmp(argv[1], "--clear-and-swap") == 0;
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kStartWindowWidth, kStartWindowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    glutCreateWindow("empty-window");
    glutDisplayFunc(onDisplay);
    glutTimerFunc(kFramePeriodMs, onTimer, kFramePeriodMs);
    glutMainLoop();
    return 0;
}
