// Runs the Windows build of spheremodern under Wine on private Xvfb displays,
// beside the Linux build: the same reports but for the frame that Windows
// draws; after the same input the same picture, pixel for pixel, and the same
// mesh in the title; the two ways to end it; and the same refusal of a
// context that is not 3.3 core profile. The Windows leg
// (scripts/windows.sh) runs this program with
//   UVSPHERE_WINE             the Wine loader (wine64 or wine)
//   UVSPHERE_WINDOWS_MODERN   the spheremodern.exe to run
// and WINEPREFIX, WINEDEBUG and the other Wine settings in the environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ModernRun.h"
#include "ViewerRun.h"
#include "WindowsRun.h"
#include "XSession.h"

#ifndef UVSPHERE_SOURCE_DIR
#error "UVSPHERE_SOURCE_DIR must name the top of the source tree"
#endif

namespace {

const std::string kEarthImage = std::string(UVSPHERE_SOURCE_DIR) + "/data/earth2048.bmp";

// The Windows build under Wine, as the environment names them; empty when it does not.
std::vector<std::string> windowsCommand() {
    const std::string wine = environmentValue("UVSPHERE_WINE");
    const std::string program = environmentValue("UVSPHERE_WINDOWS_MODERN");
    if (wine.empty() || program.empty()) {
        return {};
    }
    return {wine, program};
}

const char* const kNotNamed =
    "set UVSPHERE_WINE and UVSPHERE_WINDOWS_MODERN (scripts/windows.sh does)";

// The title up to the times, which differ from run to run.
std::string titleWithoutTimes(const std::string& title) {
    return title.substr(0, title.find(" | generated in "));
}

// What a program shows once the input has acted: its picture, and its title
// without the times.
struct Shown {
    Image picture;
    std::string title;
};

class WindowsModernPictureTest : public ::testing::TestWithParam<AgreementCase> {
protected:
    // Starts a program with the case's image or none, plays the case's input
    // to it and keeps what it then shows.
    void playTo(const std::vector<std::string>& command, Shown* shown) {
        const AgreementCase& c = GetParam();
        XSession session(false);
        ASSERT_TRUE(session.ready()) << "no private X server";
        ViewerOptions options = modernOptions(c.withTexture);
        options.command = command;
        ViewerRun run(session, options);
        ASSERT_TRUE(run.ready()) << command[0] << ": the spheremodern window did not appear";
        Image start;
        ASSERT_TRUE(waitForModernFrame(session, run, &start)) << run.errors();
        playInput(session, run, c, start, &shown->picture);
        shown->title = titleWithoutTimes(windowTitle(session, run));
    }
};

TEST_P(WindowsModernPictureTest, SameInputShowsTheLinuxPicturePixelForPixelAndTheSameMesh) {
    const std::vector<std::string> windows = windowsCommand();
    ASSERT_FALSE(windows.empty()) << kNotNamed;
    Shown onLinux;
    ASSERT_NO_FATAL_FAILURE(playTo({SPHEREMODERN_PATH}, &onLinux));
    Shown onWindows;
    ASSERT_NO_FATAL_FAILURE(playTo(windows, &onWindows));

    ASSERT_EQ(onWindows.picture.width, onLinux.picture.width);
    ASSERT_EQ(onWindows.picture.height, onLinux.picture.height);
    EXPECT_EQ(differingPixels(onWindows.picture, onLinux.picture), 0)
        << "pixels unlike the Linux build's";
    EXPECT_EQ(onWindows.title, onLinux.title);
    EXPECT_EQ(onLinux.title.rfind("spheremodern | ", 0), 0U) << onLinux.title;
}

INSTANTIATE_TEST_SUITE_P(
    Input, WindowsModernPictureTest,
    ::testing::Values(AgreementCase{"start", true, {}, 0, 0, 0},
                      AgreementCase{"inside_out_lines", true, {"space", "d"}, 0, 0, 0},
                      AgreementCase{"points", true, {"d", "d"}, 0, 0, 0},
                      AgreementCase{"finer_faceted_x_up", true, {"plus", "f", "x"}, 0, 0, 0},
                      AgreementCase{"fewer_sectors_more_stacks", true, {"Left", "Up"}, 0, 0, 0},
                      AgreementCase{"turned", true, {}, 1, 60, 40},
                      AgreementCase{"nearer", true, {}, 3, 0, 5},
                      AgreementCase{"no_image", false, {}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<AgreementCase>& info) {
        return std::string(info.param.name);
    });

class WindowsModernTest : public ::testing::Test {
protected:
    void start(bool withWindowManager) {
        const std::vector<std::string> command = windowsCommand();
        ASSERT_FALSE(command.empty()) << kNotNamed;
        session.emplace(withWindowManager);
        ASSERT_TRUE(session->ready()) << "no private X server";
        ViewerOptions options = windowsProgram(command[0], command[1], kEarthImage);
        options.windowName = "spheremodern";
        run.emplace(*session, options);
        ASSERT_TRUE(run->ready()) << "the spheremodern window did not appear";
        Image frame;
        ASSERT_TRUE(waitForModernFrame(*session, *run, &frame)) << run->errors();
    }

    void TearDown() override {
        if (HasFailure() && run && !run->errors().empty()) {
            std::cout << "spheremodern's standard error:\n" << run->errors();
        }
    }

    std::optional<XSession> session;
    std::optional<ViewerRun> run;
};

TEST_F(WindowsModernTest, StandardOutputIsTheLinuxReportsWithTheFrameWindowsGives) {
    start(false);
    expectLinuxReportsWithTheWindowsFrame(*session, *run);
}

TEST_F(WindowsModernTest, EscapeEndsTheProcessWithStatusZero) {
    start(false);
    int status = -1;
    ASSERT_TRUE(run->quitWithEscape(&status));
    EXPECT_EQ(status, 0);
}

// openbox's Close, which Wine hands to the window as a Windows close.
TEST_F(WindowsModernTest, ClosingTheWindowThroughTheWindowManagerEndsWithStatusZero) {
    start(true);
    int status = -1;
    ASSERT_TRUE(run->closeThroughWindowManager(&status));
    EXPECT_EQ(status, 0);
}

// Mesa's version override reaches the host's Mesa through Wine, where it
// stands in for a Windows driver without a 3.3 core profile. freeglut asks
// for the context through WGL there, not GLX, and reports a failure in its
// own way, so this is the program's other way to the same refusal. The
// override of the profile alone gives the right version in the wrong profile.
TEST(WindowsModernContextTest, WithoutA33CoreProfileItSaysWhatItGotAndEndsWithStatusOne) {
    const std::vector<std::string> command = windowsCommand();
    ASSERT_FALSE(command.empty()) << kNotNamed;
    XSession session(false);
    ASSERT_TRUE(session.ready()) << "no private X server";
    const struct {
        const char* override;
        const char* offered;
    } drivers[] = {{"3.2", "OpenGL 3.2 (Compatibility Profile) Mesa"},
                   {"2.1", "OpenGL 2.1 Mesa"},
                   {"3.3COMPAT", "OpenGL 3.3 (Compatibility Profile) Mesa"}};
    for (const auto& driver : drivers) {
        SCOPED_TRACE(std::string("MESA_GL_VERSION_OVERRIDE=") + driver.override);
        const EndedRun run = runWithGlVersion(session, command, driver.override);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);

        // Standard error may begin with what freeglut says of Wine's screen;
        // the program's own line is its last, and its only one.
        std::vector<std::string> lines;
        std::istringstream errors(run.errors);
        for (std::string line; std::getline(errors, line);) {
            lines.push_back(line);
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(kAskedForTheCoreProfile + driver.offered, 0), 0U)
            << run.errors;
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& line) { return line.rfind("spheremodern:", 0) == 0; }),
                  1)
            << run.errors;
        EXPECT_EQ(run.errors.back(), '\n');
        // The sphere report comes before any window, and nothing after it.
        EXPECT_EQ(run.output.rfind("===== Sphere =====\n", 0), 0U) << run.output;
        EXPECT_EQ(run.output.find("window resized"), std::string::npos) << run.output;
    }
}

}  // namespace
