// The viewer's callbacks called directly: the mouse arithmetic needs no GL;
// the rest runs in the small test window that ensureGlContext opens.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FreeglutTicks.h"
#include "GlContext.h"
#include "GlutHeaders.h"
#include "Viewer.h"
#include "WindowFrame.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override { resetViewerState(); }
    void TearDown() override { resetViewerState(); }
};

TEST_F(MouseTest, LeftDragTurnsOneDegreePerPixelFromThePressPosition) {
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 50);
    EXPECT_TRUE(leftButtonHeld);
    EXPECT_EQ(lastMouseX, 100.0f);
    EXPECT_EQ(lastMouseY, 50.0f);

    // Right and up: positive about Y, negative about X.
    onMouseMotion(130, 20);
    EXPECT_EQ(orbitAngleY, 30.0f);
    EXPECT_EQ(orbitAngleX, -30.0f);
    EXPECT_EQ(lastMouseX, 130.0f);
    EXPECT_EQ(lastMouseY, 20.0f);
    // Steps add up; only the distance since the last step counts.
    onMouseMotion(125, 45);
    EXPECT_EQ(orbitAngleY, 25.0f);
    EXPECT_EQ(orbitAngleX, -5.0f);
    EXPECT_EQ(viewDistance, 4.0f);

    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 125, 45);
    EXPECT_FALSE(leftButtonHeld);
    onMouseMotion(500, 500);
    EXPECT_EQ(orbitAngleY, 25.0f);
    EXPECT_EQ(orbitAngleX, -5.0f);
}

// The same turn within one turn: 800 degrees are 80, -800 are -80.
TEST_F(MouseTest, AnglesAreKeptWithinOneTurn) {
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    for (int step = 1; step <= 4; ++step) {
        onMouseMotion(step * 200, -step * 200);
    }
    EXPECT_EQ(orbitAngleY, 80.0f);
    EXPECT_EQ(orbitAngleX, -80.0f);
    // A long drag in one step: 2e7 degrees more are 200 more.
    onMouseMotion(800 + 20000000, -800);
    EXPECT_EQ(orbitAngleY, 280.0f);
}

TEST_F(MouseTest, RightDragMovesTheRowByAFifthOfAUnitPerPixel) {
    onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 70, 100);
    EXPECT_TRUE(rightButtonHeld);
    onMouseMotion(90, 110);  // down 10: nearer by 2
    EXPECT_FLOAT_EQ(viewDistance, 2.0f);
    EXPECT_EQ(lastMouseY, 110.0f);
    EXPECT_EQ(lastMouseX, 70.0f) << "the right button keeps the x of the press";
    EXPECT_EQ(orbitAngleX, 0.0f);
    EXPECT_EQ(orbitAngleY, 0.0f);

    // No limit: past the eye and back again.
    onMouseMotion(90, 140);
    EXPECT_FLOAT_EQ(viewDistance, -4.0f);
    onMouseMotion(90, 100);
    EXPECT_FLOAT_EQ(viewDistance, 4.0f);

    onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 90, 100);
    EXPECT_FALSE(rightButtonHeld);
}

TEST_F(MouseTest, BothButtonsOnlyTurn) {
    onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
    onMouseMotion(20, 40);
    EXPECT_EQ(orbitAngleY, 10.0f);
    EXPECT_EQ(orbitAngleX, 30.0f);
    EXPECT_EQ(viewDistance, 4.0f);
}

TEST_F(MouseTest, OtherButtonsAndStatesOnlyMoveTheStoredPointer) {
    struct Case {
        int button;
        int state;
    };
    const Case cases[] = {{GLUT_MIDDLE_BUTTON, GLUT_DOWN},
                          {GLUT_MIDDLE_BUTTON, GLUT_UP},
                          {3, GLUT_DOWN},  // wheel
                          {GLUT_LEFT_BUTTON, 7},
                          {GLUT_RIGHT_BUTTON, -1}};
    for (const Case& c : cases) {
        resetViewerState();
        onMouseButton(c.button, c.state, 33, 44);
        EXPECT_EQ(lastMouseX, 33.0f) << "button " << c.button << " state " << c.state;
        EXPECT_EQ(lastMouseY, 44.0f);
        EXPECT_FALSE(leftButtonHeld);
        EXPECT_FALSE(rightButtonHeld);
        onMouseMotion(60, 90);
        EXPECT_EQ(orbitAngleX, 0.0f);
        EXPECT_EQ(orbitAngleY, 0.0f);
        EXPECT_EQ(viewDistance, 4.0f);
    }
    // A later left press starts from its own position, not from an old one.
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 200);
    onMouseMotion(205, 200);
    EXPECT_EQ(orbitAngleY, 5.0f);
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureGlContext()) {
            GTEST_SKIP() << "no X display";
        }
        resetViewerState();
    }
    void TearDown() override {
        // Leave the modes as the viewer starts them for the next test.
        while (renderMode != 0) {
            onKeyboard('d', 0, 0);
        }
        resetViewerState();
    }
};

struct ModeState {
    GLint polygonMode[2];
    bool depthTest;
    bool cullFace;
};

ModeState currentModeState() {
    ModeState state{};
    glGetIntegerv(GL_POLYGON_MODE, state.polygonMode);
    state.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    state.cullFace = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    return state;
}

TEST_F(GlTest, KeyDStepsThroughFilledLinesAndPoints) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    struct Step {
        unsigned char key;
        int mode;
        GLint polygonMode;
        bool depthAndCulling;
    };
    const Step steps[] = {{'d', 1, GL_LINE, false},  {'D', 2, GL_POINT, false},
                          {'d', 0, GL_FILL, true},   {'D', 1, GL_LINE, false},
                          {'d', 2, GL_POINT, false}, {'d', 0, GL_FILL, true}};
    for (const Step& step : steps) {
        onKeyboard(step.key, 0, 0);
        const ModeState state = currentModeState();
        EXPECT_EQ(renderMode, step.mode);
        EXPECT_EQ(state.polygonMode[0], step.polygonMode) << "mode " << step.mode;
        EXPECT_EQ(state.polygonMode[1], step.polygonMode) << "mode " << step.mode;
        EXPECT_EQ(state.depthTest, step.depthAndCulling) << "mode " << step.mode;
        EXPECT_EQ(state.cullFace, step.depthAndCulling) << "mode " << step.mode;
    }
}

TEST_F(GlTest, OtherKeysChangeNothing) {
    for (const int key : {int('a'), int('e'), int('x'), int('\r'), 200}) {
        onKeyboard(static_cast<unsigned char>(key), 0, 0);
    }
    EXPECT_EQ(renderMode, 0);
    EXPECT_EQ(smoothSphere.getTriangleIndices()[0], 1u);
}

TEST_F(GlTest, SpaceTurnsBothSpheresInsideOutAndBack) {
    // Copies, not references: the key presses below change these lists in place.
    // NOLINTBEGIN(performance-unnecessary-copy-initialization)
    const std::vector<std::uint32_t> facetedTriangles = facetedSphere.getTriangleIndices();
    const std::vector<float> facetedNormals = facetedSphere.getNormalCoords();
    const std::vector<std::uint32_t> smoothTriangles = smoothSphere.getTriangleIndices();
    const std::vector<float> smoothNormals = smoothSphere.getNormalCoords();
    // NOLINTEND(performance-unnecessary-copy-initialization)

    onKeyboard(' ', 0, 0);
    // The first smooth triangle (1, 37, 38) now winds the other way.
    ASSERT_GE(smoothSphere.getTriangleIndices().size(), 3u);
    EXPECT_EQ(smoothSphere.getTriangleIndices()[0], 38u);
    EXPECT_EQ(smoothSphere.getTriangleIndices()[2], 1u);
    EXPECT_EQ(facetedSphere.getTriangleIndices()[0], facetedTriangles[2]);
    EXPECT_EQ(facetedSphere.getNormalCoords()[0], -facetedNormals[0]);
    EXPECT_EQ(smoothSphere.getNormalCoords()[4], -smoothNormals[4]);

    onKeyboard(' ', 0, 0);
    EXPECT_EQ(facetedSphere.getTriangleIndices(), facetedTriangles);
    EXPECT_EQ(facetedSphere.getNormalCoords(), facetedNormals);
    EXPECT_EQ(smoothSphere.getTriangleIndices(), smoothTriangles);
    EXPECT_EQ(smoothSphere.getNormalCoords(), smoothNormals);
}

std::array<GLfloat, 16> currentMatrix(GLenum which) {
    std::array<GLfloat, 16> matrix{};
    glGetFloatv(which, matrix.data());
    return matrix;
}

TEST_F(GlTest, ReshapeSetsViewportPerspectiveAndIdentityModelview) {
    struct Case {
        int width;
        int height;
    };
    for (const Case& size : {Case{1500, 500}, Case{900, 400}, Case{320, 640}}) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glTranslatef(1, 2, 3);  // something for onReshape to replace
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(4, 5, 6);

        testing::internal::CaptureStdout();
        onReshape(size.width, size.height);
        testing::internal::GetCapturedStdout();

        EXPECT_EQ(windowWidth, size.width);
        EXPECT_EQ(windowHeight, size.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], size.width);
        EXPECT_EQ(viewport[3], size.height);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);

        const auto modelview = currentMatrix(GL_MODELVIEW_MATRIX);
        const std::array<GLfloat, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(modelview, identity);

        // 40 degrees vertically, the window's aspect horizontally, near 1, far 1000.
        const auto projection = currentMatrix(GL_PROJECTION_MATRIX);
        const double focal = 1.0 / std::tan(20.0 * std::acos(-1.0) / 180.0);
        const double aspect = double(size.width) / size.height;
        EXPECT_NEAR(projection[0], focal / aspect, 1e-5);
        EXPECT_NEAR(projection[5], focal, 1e-5);
        EXPECT_NEAR(projection[10], -1001.0 / 999.0, 1e-5);
        EXPECT_NEAR(projection[11], -1.0, 1e-6);
        EXPECT_NEAR(projection[14], -2000.0 / 999.0, 1e-5);
    }
}

// The frame around the test window: none on X11, where it has no window
// manager; on Windows the one that the window's style calls for.
std::string outerSize(int clientWidth, int clientHeight) {
#if defined(_WIN32)
    HWND window = WindowFromDC(wglGetCurrentDC());
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    EXPECT_GT(frame.bottom - frame.top, 0) << "a Windows window with no frame";
    clientWidth += frame.right - frame.left;
    clientHeight += frame.bottom - frame.top;
#endif
    return std::to_string(clientWidth) + "x" + std::to_string(clientHeight);
}

TEST_F(GlTest, ReshapeReportsThePassedSizeThenTheWindowsOwnSizes) {
    const int clientWidth = glutGet(GLUT_WINDOW_WIDTH);
    const int clientHeight = glutGet(GLUT_WINDOW_HEIGHT);
    for (int call = 0; call < 2; ++call) {  // the same size twice: two whole reports
        testing::internal::CaptureStdout();
        onReshape(777, 333);
        const std::string report = testing::internal::GetCapturedStdout();
        const std::string client = std::to_string(clientWidth) + "x" + std::to_string(clientHeight);
        EXPECT_EQ(report,
                  "window resized: 777 x 333\n"
                  "=========================\n"
                  "full window size with border: " +
                      outerSize(clientWidth, clientHeight) +
                      "\n"
                      "client window size: " +
                      client +
                      "\n"
                      "=========================\n");
    }
}

TEST_F(GlTest, ZeroHeightIsReportedAndDrawsNothingWithoutCrashing) {
    testing::internal::CaptureStdout();
    onReshape(300, 0);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(report.substr(0, report.find('\n')), "window resized: 300 x 0");
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 0);
    onDisplay();  // a frame with an empty viewport and a non-finite aspect
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    testing::internal::CaptureStdout();
    onReshape(64, 64);
    testing::internal::GetCapturedStdout();
}

TEST(WindowSizeReport, KeepsItsWordingAndSeparators) {
    std::ostringstream out;
    printWindowSizeReport(out, 1500, 500, WindowSizes{1502, 525, 1500, 500});
    EXPECT_EQ(out.str(),
              "window resized: 1500 x 500\n"
              "=========================\n"
              "full window size with border: 1502x525\n"
              "client window size: 1500x500\n"
              "=========================\n");
}

TEST_F(GlTest, OverlayLeavesMatricesColourAndLightingAsFound) {
    for (const bool lighting : {true, false}) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-3, 5, -2, 7, -1, 9);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.5f, -1.5f, -4.0f);
        glRotatef(30, 1, 1, 0);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        if (lighting) {
            glEnable(GL_LIGHTING);
        } else {
            glDisable(GL_LIGHTING);
        }
        glEnable(GL_TEXTURE_2D);
        const auto projection = currentMatrix(GL_PROJECTION_MATRIX);
        const auto modelview = currentMatrix(GL_MODELVIEW_MATRIX);

        drawInfoOverlay();

        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 0.1f);
        EXPECT_FLOAT_EQ(colour[1], 0.2f);
        EXPECT_FLOAT_EQ(colour[2], 0.3f);
        EXPECT_FLOAT_EQ(colour[3], 0.4f);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, lighting);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Where every glyph lands: GL's feedback mode reports each bitmap with its
// raster position, so the layout is visible without a window of that size.
TEST_F(GlTest, OverlayPutsFiveLinesOneGlyphWidthApartAtTheTopLeft) {
    glViewport(0, 0, 1500, 500);  // feedback positions are in viewport pixels
    std::vector<GLfloat> feedback(4096);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    drawInfoOverlay();
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);

    std::vector<std::vector<int>> lines;  // glyph x positions, line by line
    std::vector<int> baselines;
    for (GLint i = 0; i + 3 < used;) {
        if (feedback[i] == GL_BITMAP_TOKEN) {
            const int x = int(std::lround(feedback[i + 1]));
            const int y = int(std::lround(feedback[i + 2]));
            if (baselines.empty() || baselines.back() != y) {
                baselines.push_back(y);
                lines.emplace_back();
            }
            lines.back().push_back(x);
            i += 4;
        } else {
            ++i;
        }
    }
    EXPECT_EQ(baselines, (std::vector<int>{487, 474, 461, 448, 435}));
    // "Sphere Radius: 1.000", "Sector Count: 36", "Stack Count: 18",
    // "Vertex Count: 703", "Index Count: 3672"
    const std::vector<std::size_t> lengths{20, 16, 15, 17, 17};
    ASSERT_EQ(lines.size(), lengths.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        ASSERT_EQ(lines[n].size(), lengths[n]) << "line " << n + 1;
        for (std::size_t k = 0; k < lines[n].size(); ++k) {
            EXPECT_EQ(lines[n][k], 1 + 8 * int(k)) << "line " << n + 1 << " glyph " << k;
        }
    }
    glViewport(0, 0, 64, 64);
}

// Lets freeglut handle events until the test window has the given size.
bool waitForWindowSize(int width, int height) {
    for (int round = 0; round < 500; ++round) {
        glutMainLoopEvent();
        if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// What the glyphs say: the overlay's pixels equal those of the five expected
// texts drawn straight with the same font, colour and positions.
TEST_F(GlTest, OverlayTextReadsTheSmoothSpheresFigures) {
    // Room for all five lines: 20 glyphs of 8 pixels, 5 lines of 13.
    glutDisplayFunc([] {});
    glutReshapeWindow(176, 72);
    ASSERT_TRUE(waitForWindowSize(176, 72));
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    // The GL buffers follow the window at the next swap; check the far corner exists.
    glutSwapBuffers();
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char corner[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corner);
    ASSERT_EQ(corner[0], 255) << "the back buffer is smaller than the window";
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    const auto render = [&](const auto& draw) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        glFinish();
        std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const auto overlay = render([] { drawInfoOverlay(); });
    const auto expected = render([&] {
        const char* texts[] = {"Sphere Radius: 1.000", "Sector Count: 36", "Stack Count: 18",
                               "Vertex Count: 703", "Index Count: 3672"};
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        for (int n = 1; n <= 5; ++n) {
            glRasterPos2i(1, height - 13 * n);
            for (const char* c = texts[n - 1]; *c != '\0'; ++c) {
                glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
            }
        }
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    });
    int lit = 0;
    for (unsigned char value : expected) {
        lit += value == 255 ? 1 : 0;
    }
    // All five lines, down to the last glyph of the longest, lie inside the window.
    EXPECT_GT(lit, 400) << "the reference drew too little: is the window large enough?";
    EXPECT_TRUE(overlay == expected);
}

// After a drag that added 2e7 degrees, one pixel more still turns the
// spheres: the angle kept growing once had no room left for it in a float.
TEST_F(GlTest, OnePixelStillTurnsThePictureAfterLongTurning) {
    onReshape(64, 64);
    // The back buffer as the frame left it: this server keeps it across the swap.
    const auto frame = [] {
        onDisplay();
        glFinish();
        std::vector<unsigned char> pixels(std::size_t(64) * 64 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // 2000 strokes of 10000 pixels to the right, as a user turning for long would.
    for (int stroke = 0; stroke < 2000; ++stroke) {
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
        onMouseMotion(10000, 0);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 10000, 0);
    }
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 30);
    const auto turnedLong = frame();
    onMouseMotion(31, 30);
    const auto onePixelMore = frame();
    onMouseMotion(30, 30);
    const auto back = frame();
    EXPECT_FALSE(onePixelMore == turnedLong) << "a one-pixel drag left the picture as it was";
    EXPECT_TRUE(back == turnedLong) << "dragging back did not restore it";
}

// The frame pacing in freeglut's real loop, with the viewer's display, reshape
// and timer callbacks on the test window. No other window shares its display,
// so nothing but the viewer asks for a repaint.
TEST_F(GlTest, AnUntouchedViewerStopsDrawingAndWhatActsShowsOnTheNextTick) {
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutTimerFunc(33, onTimer, 33);

    // The window's first repaints and the first tick draw the start picture...
    std::uint64_t frames = framesDrawn;
    ASSERT_TRUE(runTicks(timerTicks, 3));
    EXPECT_GE(framesDrawn - frames, 1u);
    // ...and then nothing more is swapped while nothing changes.
    frames = framesDrawn;
    ASSERT_TRUE(runTicks(timerTicks, 10));
    EXPECT_EQ(framesDrawn, frames) << "an unchanged picture was drawn again";

    struct Input {
        const char* what;
        std::function<void()> act;
        bool draws;
    };
    const Input inputs[] = {
        {"left press", [] { onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10); }, false},
        {"left drag", [] { onMouseMotion(15, 10); }, true},
        {"left drag, down only", [] { onMouseMotion(15, 14); }, true},
        {"left held still", [] { onMouseMotion(15, 14); }, false},
        {"several left steps in one tick",
         [] {
             onMouseMotion(20, 14);
             onMouseMotion(25, 20);
         },
         true},
        {"left release", [] { onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 25, 20); }, false},
        {"move with no button", [] { onMouseMotion(40, 40); }, false},
        {"right press", [] { onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 40); }, false},
        {"right drag sideways", [] { onMouseMotion(50, 40); }, false},
        {"right drag down", [] { onMouseMotion(50, 45); }, true},
        {"right release", [] { onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 50, 45); }, false},
        {"middle drag",
         [] {
             onMouseButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 50, 45);
             onMouseMotion(70, 65);
             onMouseButton(GLUT_MIDDLE_BUTTON, GLUT_UP, 70, 65);
         },
         false},
        {"key d", [] { onKeyboard('d', 0, 0); }, true},
        {"key D", [] { onKeyboard('D', 0, 0); }, true},
        {"key d, back to filled", [] { onKeyboard('d', 0, 0); }, true},
        {"space", [] { onKeyboard(' ', 0, 0); }, true},
        {"space again, in the same tick as d three times",
         [] {
             onKeyboard(' ', 0, 0);
             for (int press = 0; press < 3; ++press) {
                 onKeyboard('d', 0, 0);
             }
         },
         true},
        {"an ignored key", [] { onKeyboard('x', 0, 0); }, false},
        {"reshape", [] { onReshape(64, 64); }, true},
    };
    for (const Input& input : inputs) {
        frames = framesDrawn;
        input.act();
        ASSERT_TRUE(runTicks(timerTicks, 1)) << input.what;
        EXPECT_EQ(framesDrawn - frames, input.draws ? 1u : 0u) << input.what << ": next tick";
        // One frame shows it; later ticks draw nothing more.
        frames = framesDrawn;
        ASSERT_TRUE(runTicks(timerTicks, 2)) << input.what;
        EXPECT_EQ(framesDrawn, frames) << input.what << ": later ticks";
    }
    EXPECT_EQ(renderMode, 0);

    // The window keeps the timer; leave it nothing to draw for later tests.
    glutDisplayFunc([] {});
    glutReshapeFunc(nullptr);
}

}  // namespace
