/*
 * Starts a program in a temporary directory on the session's X display, then drives it with
 * xdotool and collects what it prints. The constructor does the setup in order: directory, input
 * files, output channel, process, window. A failure on the way returns early and leaves the window
 * id empty, which is what ready() tests, so callers check that before sending input. Output is
 * read either from a file in that directory or from a non-blocking pipe, and the destructor stops
 * the program before removing the directory.
 */
#include "ViewerRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BmpBytes.h"

#ifndef SPHEREVIEWER_PATH
#error "SPHEREVIEWER_PATH must name the viewer executable"
#endif

// Rows are counted from the top but written from 31 down to 0, because a positive height stores
// the bottom row first. For example, row 5, column 40 is in the top half and in columns 32 to 47,
// so it is red and goes out as the bytes 0, 0, 255.
bool writeOrientationBmp(const std::string& path) {
    BmpHeader header;
    header.width = 64;
    header.height = 32;  // positive: bottom row first
    ByteList pixels;     // rows of 192 bytes, no padding
    for (int row = header.height - 1; row >= 0; --row) {
        const bool top = row < header.height / 2;
        for (int column = 0; column < header.width; ++column) {
            std::uint8_t r = 128, g = 128, b = 128;
            if (column >= header.width / 2 && column < header.width * 3 / 4) {
                r = top ? 255 : 0;
                g = top ? 0 : 255;
                b = 0;
            } else if (column >= header.width * 3 / 4) {
                r = top ? 0 : 255;
                g = top ? 0 : 255;
                b = top ? 255 : 0;
            }
            // BMP stores the channels of a 24-bit pixel as blue, green, red.
            pixels.insert(pixels.end(), {b, g, r});
        }
    }
    return writeFile(path, makeBmp(header, pixels));
}

namespace {

ViewerOptions plainViewer(bool withTexture) {
    ViewerOptions options;
    options.withTexture = withTexture;
    return options;
}

}  // namespace

ViewerRun::ViewerRun(const XSession& xSession, bool withTexture)
    : ViewerRun(xSession, plainViewer(withTexture)) {}

ViewerRun::ViewerRun(const XSession& xSession, const ViewerOptions& options) : session(xSession) {
    char pattern[] = "/tmp/viewer-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    directory = pattern;
    if (options.withTexture && !writeOrientationBmp(directory + "/earth2048.bmp")) {
        return;
    }
    if (options.prepare && !options.prepare(directory)) {
        return;
    }
    ProcessOptions process;
    process.environment = session.environment();
    // Applied after the session's variables, so an option with the same name wins, even over
    // DISPLAY.
    for (const auto& [name, value] : options.environment) {
        process.environment[name] = value;
    }
    process.workingDirectory = directory;
    process.closedDescriptors = options.closedDescriptors;
    process.stdoutFile = directory + "/stdout.txt";
    process.stderrFile = directory + "/stderr.txt";
    int pipeEnds[2] = {-1, -1};
    // Set before the pipe is made: output() picks its source by this flag, and with no open pipe
    // it returns just the text gathered so far.
    outputPiped = options.standardOutput != ViewerOptions::StandardOutput::file;
    if (outputPiped) {
        // Close-on-exec keeps the reading end out of the child. If the child held a copy, closing
        // ours would not leave the pipe without a reader.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        // Only the test's end waits for nothing; the program writes as it would to any pipe.
        fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        outputPipe = pipeEnds[0];
        process.stdoutFd = pipeEnds[1];
        if (options.standardOutput == ViewerOptions::StandardOutput::closedPipe) {
            closeOutput();
        }
    }
    const std::vector<std::string> command =
        options.command.empty() ? std::vector<std::string>{SPHEREVIEWER_PATH} : options.command;
    viewer = ChildProcess(command, process);
    // The child has its own copy of the writing end. While ours stayed open, the reading end could
    // never report end of file.
    if (pipeEnds[1] >= 0) {
        close(pipeEnds[1]);
    }
    // Blocks for up to 30 seconds; on a timeout the id stays empty and the run is not ready.
    windowId = session.waitForWindow(options.windowName, std::chrono::seconds(30));
}

ViewerRun::~ViewerRun() {
    viewer.stop();
    closeOutput();
    if (!directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

// The file is reread from its start on each call, but bytes taken from a pipe are gone, so those
// are appended to pipedOutput and the whole text so far is returned.
std::string ViewerRun::output() const {
    if (!outputPiped) {
        std::ifstream in(directory + "/stdout.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = outputPipe < 0 ? 0 : read(outputPipe, buffer, sizeof buffer);
        if (count <= 0) {
            return pipedOutput;  // nothing more for now, or the pipe is closed
        }
        pipedOutput.append(buffer, static_cast<std::size_t>(count));
    }
}

// The -1 makes a second call harmless, as when the destructor follows a test that has already
// closed the pipe.
void ViewerRun::closeOutput() {
    if (outputPipe >= 0) {
        close(outputPipe);
        outputPipe = -1;
    }
}

std::string ViewerRun::errors() const {
    std::ifstream in(directory + "/stderr.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length is a minimum, so the text may be longer; after a timeout the shorter text is returned
// for the caller to compare.
std::string ViewerRun::waitForOutputLength(std::size_t length,
                                           std::chrono::milliseconds timeout) const {
    std::string text;
    pollUntil(
        [&] {
            text = output();
            return text.size() >= length;
        },
        timeout);
    return text;
}

bool ViewerRun::key(const std::string& keys) const {
    const CommandResult result = session.run({"xdotool", "key", keys});
    return result.finished && result.exitStatus == 0;
}

bool ViewerRun::moveMouse(int x, int y) const {
    const CommandResult result = session.run(
        {"xdotool", "mousemove", "--window", windowId, std::to_string(x), std::to_string(y)});
    return result.finished && result.exitStatus == 0;
}

// Acts wherever the pointer is, so moveMouse comes first.
bool ViewerRun::press(int button) const {
    const CommandResult result = session.run({"xdotool", "mousedown", std::to_string(button)});
    return result.finished && result.exitStatus == 0;
}

bool ViewerRun::release(int button) const {
    const CommandResult result = session.run({"xdotool", "mouseup", std::to_string(button)});
    return result.finished && result.exitStatus == 0;
}

bool ViewerRun::waitForFirstFrame(Image* image) const {
    // The overlay's first line starts at the left edge, 13 pixels down: white there
    // means a whole frame has been drawn and swapped.
    return session.waitForImage(
        windowId,
        [](const Image& shot) {
            // The bounds also stop at the edges of a picture smaller than 40 by 14.
            for (int y = 0; y < 14 && y < shot.height; ++y) {
                for (int x = 0; x < 40 && x < shot.width; ++x) {
                    if (shot.at(x, y) == Image::Pixel{255, 255, 255}) {
                        return true;
                    }
                }
            }
            return false;
        },
        image, std::chrono::seconds(30));
}

// The point is the middle of a 1500 x 500 window. Each step runs only if the one before it
// succeeded.
bool ViewerRun::quitWithEscape(int* exitStatus) {
    return moveMouse(750, 250) && key("Escape") &&
           viewer.waitForExit(std::chrono::seconds(20), exitStatus);
}

bool ViewerRun::closeThroughWindowManager(int* exitStatus) {
    if (!session.run({"xdotool", "windowactivate", "--sync", windowId}).finished) {
        return false;
    }
    // Right after a window takes the focus openbox now and then misses the
    // first press, so a few more are allowed.
    for (int press = 0; press < 5; ++press) {
        if (!key("alt+F4")) {
            return false;
        }
        // Waiting before the next press gives a viewer that did get the key time to exit; five
        // rounds wait at most 20 seconds here.
        if (viewer.waitForExit(std::chrono::seconds(4), exitStatus)) {
            return true;
        }
    }
    return false;
}
