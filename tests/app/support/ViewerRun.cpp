/*
 * Drives one viewer process in a private X session for a test, from launch to clean-up. The
 * constructor makes a temporary directory, may put a small test texture in it, starts the viewer
 * there and waits for its window. The input methods then act on the running viewer through
 * xdotool, while the output methods read the files that its standard streams were sent to. The
 * process, those files and the texture share the one directory, which the destructor removes.
 */
#include "ViewerRun.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef SPHEREVIEWER_PATH
#error "SPHEREVIEWER_PATH must name the viewer executable"
#endif

namespace {

// Appends the low bytes of value, lowest first: 6198 (0x1836) in 4 bytes becomes 36 18 00 00.
// bytes must not exceed 4, since a 32-bit value cannot be shifted by 32 or more.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

// Each quarter of the picture can be told apart: columns 0 to 31 are grey, 32 to 47 red above
// green, and 48 to 63 blue above yellow. A flipped or mirrored texture therefore shows in the
// drawn colours.
bool writeOrientationBmp(const std::string& path) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    constexpr std::uint32_t kPixelBytes = kWidth * kHeight * 3;  // rows of 192 bytes, no padding
    std::vector<std::uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    // 54 bytes of headers and 64 * 32 * 3 = 6144 bytes of pixels give 6198 for the whole file.
    putLittleEndian(file, 54 + kPixelBytes, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 54, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, kWidth, 4);
    putLittleEndian(file, kHeight, 4);  // positive: bottom row first
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 24, 2);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, kPixelBytes, 4);
    putLittleEndian(file, 2835, 4);
    putLittleEndian(file, 2835, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 0, 4);
    // row counts from the top of the picture, so going from 31 down to 0 writes the bottom row
    // first, as the positive height promises.
    for (int row = kHeight - 1; row >= 0; --row) {
        const bool top = row < kHeight / 2;
        for (int column = 0; column < kWidth; ++column) {
            std::uint8_t r = 128, g = 128, b = 128;
            if (column >= kWidth / 2 && column < kWidth * 3 / 4) {
                r = top ? 255 : 0;
                g = top ? 0 : 255;
                b = 0;
            } else if (column >= kWidth * 3 / 4) {
                r = top ? 0 : 255;
                g = top ? 0 : 255;
                b = top ? 255 : 0;
            }
            // BMP stores 24-bit pixels as blue, green, red.
            file.push_back(b);
            file.push_back(g);
            file.push_back(r);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Each early return leaves windowId unset and no viewer started. Without withTexture the viewer
// still starts, but in a directory that holds no texture.
ViewerRun::ViewerRun(const XSession& xSession, bool withTexture) : session(xSession) {
    char pattern[] = "/tmp/viewer-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array.
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    directory = pattern;
    if (withTexture && !writeOrientationBmp(directory + "/earth2048.bmp")) {
        return;
    }
    ProcessOptions options;
    options.environment = session.environment();
    options.workingDirectory = directory;
    options.stdoutFile = directory + "/stdout.txt";
    options.stderrFile = directory + "/stderr.txt";
    viewer = ChildProcess({SPHEREVIEWER_PATH}, options);
    windowId = session.waitForWindow("sphereviewer", std::chrono::seconds(30));
}

// The viewer is stopped first because its output files lie in the directory about to be removed.
ViewerRun::~ViewerRun() {
    viewer.stop();
    if (!directory.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

// Reads the file afresh on each call, so it can be used while the viewer is still writing. A file
// that cannot be opened gives an empty string.
std::string ViewerRun::output() const {
    std::ifstream in(directory + "/stdout.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ViewerRun::errors() const {
    std::ifstream in(directory + "/stderr.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// On a timeout this returns the shorter text read last, so the caller has to check what it got.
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

// True means xdotool sent the keys, not that the viewer has acted on them yet. No window is named,
// so the keys go to whichever window has the focus.
bool ViewerRun::key(const std::string& keys) const {
    const CommandResult result = session.run({"xdotool", "key", keys});
    return result.finished && result.exitStatus == 0;
}

// x and y count from the viewer window's top left corner, not the screen's.
bool ViewerRun::moveMouse(int x, int y) const {
    const CommandResult result = session.run(
        {"xdotool", "mousemove", "--window", windowId, std::to_string(x), std::to_string(y)});
    return result.finished && result.exitStatus == 0;
}

// The button goes down wherever the pointer is, so call moveMouse first. It stays down until
// release, which lets moves in between act as a drag.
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
            // The bounds on shot keep the scan inside a picture smaller than 40 by 14.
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
