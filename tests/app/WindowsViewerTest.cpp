// Runs the Windows build of the viewer under Wine on a private Xvfb display
// and checks what a user of it would see: its standard output, its first
// picture, and the two ways to end it. The Windows leg (scripts/windows.sh)
// runs this program with
//   UVSPHERE_WINE             the Wine loader (wine64 or wine)
//   UVSPHERE_WINDOWS_VIEWER   the sphereviewer.exe to run
// and WINEPREFIX, WINEDEBUG and the other Wine settings in the environment.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "ViewerReports.h"
#include "ViewerRun.h"
#include "XSession.h"

#ifndef UVSPHERE_SOURCE_DIR
#error "UVSPHERE_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

const std::string kSourceDir = UVSPHERE_SOURCE_DIR;

// The viewer asks for its window at (10, 10) on the screen.
constexpr int kWindowX = 10;
constexpr int kWindowY = 10;

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// The viewer as a Windows user starts it: with the real earth image in its
// working directory.
ViewerOptions windowsViewer(const std::string& wine, const std::string& viewer) {
    ViewerOptions options;
    options.withTexture = false;
    options.prepare = [](const std::string& directory) {
        std::error_code error;
        std::filesystem::copy_file(kSourceDir + "/data/earth2048.bmp", directory + "/earth2048.bmp",
                                   error);
        return !error;
    };
    options.command = {wine, viewer};
    return options;
}

// Where the X server has the window: without a window manager, Wine puts the
// drawing area of a Windows window in an X window of its own, inside the
// frame that Windows accounts for.
bool windowPosition(const XSession& session, const std::string& window, int* x, int* y) {
    const CommandResult result = session.run({"xdotool", "getwindowgeometry", "--shell", window});
    return result.finished && result.exitStatus == 0 &&
           std::sscanf(result.output.c_str(), "WINDOW=%*d X=%d Y=%d", x, y) == 2;
}

// The checked-in picture of the Linux viewer's start view.
bool readReferencePicture(Image* image) {
    const CommandResult result = runCommand(
        {"convert", kSourceDir + "/docs/screenshots/viewer.png", "-depth", "8", "ppm:-"}, {});
    return result.finished && result.exitStatus == 0 && parsePpm(result.output, image);
}

class WindowsViewerTest : public ::testing::Test {
protected:
    void start(bool withWindowManager) {
        const std::string wine = environmentValue("UVSPHERE_WINE");
        const std::string viewerPath = environmentValue("UVSPHERE_WINDOWS_VIEWER");
        ASSERT_FALSE(wine.empty() || viewerPath.empty())
            << "set UVSPHERE_WINE and UVSPHERE_WINDOWS_VIEWER (scripts/windows.sh does)";
        session.emplace(withWindowManager);
        ASSERT_TRUE(session->ready()) << "no private X server";
        viewer.emplace(*session, windowsViewer(wine, viewerPath));
        ASSERT_TRUE(viewer->ready()) << "the viewer window did not appear";
        ASSERT_TRUE(viewer->waitForFirstFrame(&firstFrame)) << "nothing drawn";
    }

    void TearDown() override {
        if (HasFailure() && viewer && !viewer->errors().empty()) {
            std::cout << "viewer's standard error:\n" << viewer->errors();
        }
    }

    std::optional<XSession> session;
    std::optional<ViewerRun> viewer;
    Image firstFrame;
};

TEST_F(WindowsViewerTest, StandardOutputIsTheLinuxReportsWithTheFrameWindowsGives) {
    start(false);
    // Windows puts the window's outer corner where the viewer asked and the
    // drawing area inside the frame; the sizing border is as wide on the left,
    // the right and the bottom, and the title bar adds to it at the top.
    int clientX = 0;
    int clientY = 0;
    ASSERT_TRUE(windowPosition(*session, viewer->window(), &clientX, &clientY));
    const int side = clientX - kWindowX;
    const int top = clientY - kWindowY;
    ASSERT_GT(side, 0) << "no frame at the left";
    ASSERT_GT(top, side) << "no title bar";
    const auto report = [&](int width, int height) {
        return windowReport(width, height, width + 2 * side, height + top + side);
    };
    // Byte for byte the Linux output: "\n" line ends, not "\r\n".
    std::string expected = kSphereReport + imageReport24(2048, 1024) + report(1500, 500);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);

    // A resize adds one whole report, the frame unchanged around the new size.
    ASSERT_TRUE(session->run({"xdotool", "windowsize", viewer->window(), "900", "400"}).finished);
    expected += report(900, 400);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);
}

// "Matches" means the same size and the same colour in every pixel: Wine
// hands GL to the host's Mesa, the same renderer that drew the reference, so
// no pixel has a reason to differ.
TEST_F(WindowsViewerTest, FirstFrameIsTheLinuxStartPicturePixelForPixel) {
    start(false);
    Image reference;
    ASSERT_TRUE(readReferencePicture(&reference)) << "cannot read docs/screenshots/viewer.png";
    ASSERT_EQ(firstFrame.width, reference.width);
    ASSERT_EQ(firstFrame.height, reference.height);
    int differing = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            differing += firstFrame.at(x, y) == reference.at(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike docs/screenshots/viewer.png";
}

TEST_F(WindowsViewerTest, EscapeEndsTheProcessWithStatusZero) {
    start(false);
    int status = -1;
    ASSERT_TRUE(viewer->quitWithEscape(&status));
    EXPECT_EQ(status, 0);
}

// openbox's Close, which Wine hands to the window as a Windows close.
TEST_F(WindowsViewerTest, ClosingTheWindowThroughTheWindowManagerEndsWithStatusZero) {
    start(true);
    int status = -1;
    ASSERT_TRUE(viewer->closeThroughWindowManager(&status));
    EXPECT_EQ(status, 0);
}

}  // namespace
