#include "WindowsRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ViewerReports.h"

namespace {

// Where the programs ask for their window's outer corner on the screen.
constexpr int kWindowX = 10;
constexpr int kWindowY = 10;

// Where the X server has the drawing area: without a window manager, Wine
// puts the drawing area of a Windows window in an X window of its own,
// inside the frame that Windows accounts for.
bool drawingAreaPosition(const XSession& session, const std::string& window, int* x, int* y) {
    const CommandResult result = session.run({"xdotool", "getwindowgeometry", "--shell", window});
    return result.finished && result.exitStatus == 0 &&
           std::sscanf(result.output.c_str(), "WINDOW=%*d X=%d Y=%d", x, y) == 2;
}

}  // namespace

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

ViewerOptions windowsProgram(const std::string& wine, const std::string& program,
                             const std::string& earthImage) {
    ViewerOptions options;
    options.withTexture = false;
    options.prepare = [earthImage](const std::string& directory) {
        std::error_code error;
        std::filesystem::copy_file(earthImage, directory + "/earth2048.bmp", error);
        return !error;
    };
    options.command = {wine, program};
    return options;
}

int differingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            differing += a.at(x, y) == b.at(x, y) ? 0 : 1;
        }
    }
    return differing;
}

void expectLinuxReportsWithTheWindowsFrame(const XSession& session, const ViewerRun& run) {
    // Windows puts the window's outer corner where the program asked and the
    // drawing area inside the frame; the sizing border is as wide on the left,
    // the right and the bottom, and the title bar adds to it at the top.
    int clientX = 0;
    int clientY = 0;
    ASSERT_TRUE(drawingAreaPosition(session, run.window(), &clientX, &clientY));
    const int side = clientX - kWindowX;
    const int top = clientY - kWindowY;
    ASSERT_GT(side, 0) << "no frame at the left";
    ASSERT_GT(top, side) << "no title bar";
    const auto report = [&](int width, int height) {
        return windowReport(width, height, width + 2 * side, height + top + side);
    };
    std::string expected = kSphereReport + imageReport24(2048, 1024) + report(1500, 500);
    EXPECT_EQ(run.waitForOutputLength(expected.size()), expected);

    // A resize adds one whole report, the frame unchanged around the new size.
    ASSERT_TRUE(session.run({"xdotool", "windowsize", run.window(), "900", "400"}).finished);
    expected += report(900, 400);
    EXPECT_EQ(run.waitForOutputLength(expected.size()), expected);
}
