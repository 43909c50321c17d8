// A stand-in for the viewer that scripts/memcheck.sh can drive in the same
// way (a window titled "sphereviewer ...", the "window resized" line on every
// reshape, Escape to quit), so that the check itself can be checked: with
// --overread it reads one byte past a heap buffer when Escape arrives, which
// the check must report; without it, the check must pass.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GlutHeaders.h"

namespace {

constexpr unsigned char kEscapeKey = 27;
constexpr int kFrameMilliseconds = 33;
bool readPastTheEnd = false;

void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void onTimer(int /*value*/) {
    glutTimerFunc(kFrameMilliseconds, onTimer, 0);
    glutPostRedisplay();
}

void onReshape(int width, int height) {
    glViewport(0, 0, width, height);
    std::printf("window resized: %d x %d\n", width, height);
    std::fflush(stdout);
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key != kEscapeKey) {
        return;
    }
    if (readPastTheEnd) {
        constexpr std::size_t kBytes = 16;
        auto* bytes = new unsigned char[kBytes];
        std::memset(bytes, 1, kBytes);
        // Volatile, so that the compiler neither drops the faulty read nor
        // sees through the offset.
        const volatile unsigned char* view = bytes;
        volatile std::size_t offset = kBytes;
        const unsigned char pastTheEnd = view[offset];
        std::printf("byte past the end: %d\n", pastTheEnd);
        delete[] bytes;
    }
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        readPastTheEnd = readPastTheEnd || std::strcmp(argv[i], "--overread") == 0;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(1500, 500);
    glutInitWindowPosition(10, 10);
    glutCreateWindow("sphereviewer stand-in");
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutTimerFunc(kFrameMilliseconds, onTimer, 0);
    glutMainLoop();
    return 0;
}
