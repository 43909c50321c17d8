#pragma once

// What the tests that run spheremodern in a window share, whether they run
// the Linux build or the Windows build under Wine.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "ViewerRun.h"
#include "XSession.h"

#ifndef SPHEREMODERN_PATH
#error "SPHEREMODERN_PATH must name the spheremodern executable"
#endif

// The Linux build, with the orientation image in its working directory or none.
inline ViewerOptions modernOptions(bool withTexture) {
    ViewerOptions options;
    options.withTexture = withTexture;
    options.command = {SPHEREMODERN_PATH};
    options.windowName = "spheremodern";
    return options;
}

// spheremodern has no overlay to wait for: a lit pixel of the middle sphere
// means that a whole frame has been drawn and swapped.
inline bool waitForModernFrame(const XSession& session, const ViewerRun& run, Image* image) {
    return session.waitForImage(
        run.window(),
        [](const Image& shot) {
            return shot.width == 1500 && shot.height == 500 && !(shot.at(750, 250) == kBlack);
        },
        image, std::chrono::seconds(30));
}

inline bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Standard output so far, once it ends with `ending` or `timeout` has passed.
inline std::string outputEndingWith(const ViewerRun& run, const std::string& ending,
                                    std::chrono::milliseconds timeout) {
    std::string output;
    pollUntil(
        [&] {
            output = run.output();
            return endsWith(output, ending);
        },
        timeout);
    return output;
}

inline std::string windowTitle(const XSession& session, const ViewerRun& run) {
    const CommandResult result = session.run({"xdotool", "getwindowname", run.window()});
    std::string title = result.output;
    if (!title.empty() && title.back() == '\n') {
        title.pop_back();
    }
    return title;
}

// Input played the same way to two programs, whose pictures then agree.
struct AgreementCase {
    const char* name;
    bool withTexture;
    std::vector<std::string> keys;  // pressed in turn, each shown before the next
    int dragButton;                 // then a drag from the middle with this button (0: none)
    int dragX, dragY;               // by this many pixels
};

// Plays the case's input and leaves the frame that shows all of it in `shown`.
inline void playInput(const XSession& session, const ViewerRun& run, const AgreementCase& c,
                      const Image& start, Image* shown) {
    *shown = start;
    ASSERT_TRUE(run.moveMouse(750, 250));  // keyboard focus follows the pointer here
    const auto nextFrame = [&] {
        Image before = *shown;
        EXPECT_TRUE(session.waitForImage(
            run.window(), [&](const Image& shot) { return !(shot == before); }, shown))
            << "the picture did not change";
    };
    for (const std::string& key : c.keys) {
        ASSERT_TRUE(run.key(key));
        nextFrame();
    }
    if (c.dragButton != 0) {
        ASSERT_TRUE(run.press(c.dragButton));
        ASSERT_TRUE(run.moveMouse(750 + c.dragX, 250 + c.dragY));
        ASSERT_TRUE(run.release(c.dragButton));
        nextFrame();
    }
}

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const AgreementCase& c, std::ostream* out) {
    *out << c.name;
}

// The start of the line with which spheremodern refuses the context it got.
inline const std::string kAskedForTheCoreProfile =
    "spheremodern: asked for an OpenGL 3.3 core profile context; the driver offered ";

// What a run of spheremodern to its end leaves behind.
struct EndedRun {
    bool ended = false;  // it exited within the time allowed
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `command` on the session's display with Mesa's version override, which
// stands in for a driver that has no more than `version`, in a fresh working
// directory without an image.
inline EndedRun runWithGlVersion(const XSession& session, const std::vector<std::string>& command,
                                 const std::string& version) {
    EndedRun run;
    char pattern[] = "/tmp/modern-context-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return run;
    }
    const std::string directory = pattern;
    ProcessOptions options;
    options.environment = session.environment();
    options.environment["MESA_GL_VERSION_OVERRIDE"] = version;
    options.workingDirectory = directory;
    options.stdoutFile = directory + "/stdout.txt";
    options.stderrFile = directory + "/stderr.txt";
    {
        ChildProcess program(command, options);
        run.ended = program.waitForExit(std::chrono::seconds(30), &run.status);
    }
    run.output = readWholeFile(options.stdoutFile);
    run.errors = readWholeFile(options.stderrFile);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return run;
}
