// Runs the Windows build of the viewer under Wine on a private Xvfb display
// and checks what a user of it would see: its standard output, its first
// picture, and the two ways to end it. The Windows leg (scripts/windows.sh)
// runs this program with
//   UVSPHERE_WINE             the Wine loader (wine64 or wine)
//   UVSPHERE_WINDOWS_VIEWER   the sphereviewer.exe to run
// and WINEPREFIX, WINEDEBUG and the other Wine settings in the environment.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "ViewerRun.h"
#include "WindowsRun.h"
#include "XSession.h"

#ifndef UVSPHERE_SOURCE_DIR
#error "UVSPHERE_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

const std::string kSourceDir = UVSPHERE_SOURCE_DIR;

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
        viewer.emplace(*session,
                       windowsProgram(wine, viewerPath, kSourceDir + "/data/earth2048.bmp"));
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
    expectLinuxReportsWithTheWindowsFrame(*session, *viewer);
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
    EXPECT_EQ(differingPixels(firstFrame, reference), 0)
        << "pixels unlike docs/screenshots/viewer.png";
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
