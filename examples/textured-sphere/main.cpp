// One textured sphere in a window: the smallest program that draws a Sphere
// with an image from a bitmap file. It turns slowly, lit from the viewer's
// side, until the window is closed or Escape is pressed. Its usage text
// (kUsage below, or textured-sphere --help) lists its arguments.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <uvsphere/GlutHeaders.h>
#include <uvsphere/Sphere.h>
#include <uvsphere/Texture.h>

namespace {

// Radius 1, 36 sectors, 18 stacks, smooth normals, poles on the Y axis (2).
Sphere sphere(1.0f, 36, 18, true, 2);
GLuint texture = 0;
float turnDegrees = 0.0f;
int framesLeft = 0;  // 0: run until the window is closed

constexpr int kFramePeriodMs = 16;
constexpr unsigned char kEscapeKey = 27;
constexpr long kMostFrames = 1000000;

constexpr const char* kUsage =
    "usage: textured-sphere [--frames N] [FREEGLUT_OPTION...] [IMAGE]\n"
    "One sphere wearing IMAGE, turning slowly, lit from the viewer's side.\n"
    "  IMAGE       a BMP file of 8, 24 or 32 bits (default: earth2048.bmp in the\n"
    "              working directory)\n"
    "  --frames N  draw N frames (1 to 1000000), then say how many pixels the last\n"
    "              one covered and how many of them have colour, and exit\n"
    "  -h, --help  this text\n"
    "  --          the next argument is IMAGE, even if it begins with -\n"
    "freeglut takes its own options (-display NAME, -geometry WxH+X+Y, -iconic,\n"
    "-direct, -indirect, -gldebug, -sync); the window is then set to 500 x 500,\n"
    "so -geometry changes only where it opens.\n"
    "Keys: Escape quits; so does closing the window.\n";

bool isFreeglutOption(const char* argument, bool* takesValue) {
    *takesValue = std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "-geometry") == 0;
    for (const char* flag : {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"}) {
        if (std::strcmp(argument, flag) == 0) {
            return true;
        }
    }
    return *takesValue;
}

// Reads the command line before freeglut does, so that --help opens no window.
// Returns -1 to go on, or the status to exit with: 0 after --help, 2 after a
// line it cannot use (with the reason and the usage on standard error).
int readCommandLine(int argc, char** argv, std::string* imageFile) {
    const auto usageError = [](const std::string& problem) {
        std::cerr << "textured-sphere: " << problem << "\n" << kUsage << std::flush;
        return 2;
    };
    bool optionsEnded = false;
    bool imageNamed = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        bool takesValue = false;
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            if (imageNamed || argument[0] == '\0') {
                return usageError(imageNamed ? "one image only" : "the image path is empty");
            }
            *imageFile = argument;
            imageNamed = true;
        } else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
            std::cout << kUsage << std::flush;
            return 0;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--frames") == 0) {
            char* end = nullptr;
            const long frames = i + 1 < argc ? std::strtol(argv[++i], &end, 10) : 0;
            if (end == nullptr || *end != '\0' || frames < 1 || frames > kMostFrames) {
                return usageError("--frames takes a number from 1 to 1000000");
            }
            framesLeft = static_cast<int>(frames);
        } else if (isFreeglutOption(argument, &takesValue)) {
            if (takesValue && ++i == argc) {
                return usageError(std::string(argument) + " needs a value");
            }
        } else {
            return usageError("unknown option (see the usage below)");
        }
    }
    return -1;
}

// Counts the pixels of the frame just drawn that are not the black
// background, and those among them whose red, green and blue differ (a grey
// sphere has none; a textured one has many).
void reportLastFrame() {
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    long drawn = 0;
    long coloured = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        const unsigned char r = rgb[i];
        const unsigned char g = rgb[i + 1];
        const unsigned char b = rgb[i + 2];
        drawn += (r | g | b) != 0 ? 1 : 0;
        coloured += (r != g || g != b) ? 1 : 0;
    }
    std::cout << "textured-sphere: last frame " << width << " x " << height << ", " << drawn
              << " pixels drawn, " << coloured << " in colour" << std::endl;
}

void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -3.0f);
    glRotatef(turnDegrees, 0.0f, 1.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    sphere.drawFilled();
    if (framesLeft > 0 && --framesLeft == 0) {
        reportLastFrame();
        std::exit(EXIT_SUCCESS);
    }
    glutSwapBuffers();
}

void onReshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / (height > 0 ? height : 1), 0.5, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

void onTimer(int /*value*/) {
    turnDegrees += 0.5f;
    glutPostRedisplay();
    glutTimerFunc(kFramePeriodMs, onTimer, 0);
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == kEscapeKey) {
        std::exit(EXIT_SUCCESS);
    }
}

void setUpLightAndMaterial() {
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat fromViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};  // directional, w = 0
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);  // modelview is the identity here
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // the triangles wind counter-clockwise seen from outside
    glEnable(GL_TEXTURE_2D);
}

}  // namespace

int main(int argc, char** argv) {
    std::string imageFile = "earth2048.bmp";
    const int status = readCommandLine(argc, argv, &imageFile);
    if (status >= 0) {
        return status;
    }
    glutInit(&argc, argv);  // takes freeglut's own options out of argv

    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(500, 500);
    glutCreateWindow("textured-sphere");
    setUpLightAndMaterial();

    // Needs the window's GL context; writes the image's size to standard output.
    texture = createTexture(imageFile.c_str(), std::cout);
    if (texture == 0) {
        std::cerr << "textured-sphere: no texture from " << imageFile
                  << " (a missing file, or one that is not an 8-, 24- or 32-bit bitmap)"
                  << std::endl;
    }

    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutTimerFunc(kFramePeriodMs, onTimer, 0);
    glutMainLoop();
    return EXIT_SUCCESS;
}
