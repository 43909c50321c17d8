#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Process.h"

// One RGB screenshot, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel& other) const {
            return r == other.r && g == other.g && b == other.b;
        }
    };
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Pixel at(int x, int y) const {
        const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
    }
    bool operator==(const Image& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
};

// Reads a binary PPM (P6, maxval 255); false on anything else.
bool parsePpm(const std::string& data, Image* image);

// A private virtual X server, optionally with a window manager, for one test.
class XSession {
public:
    // serverOptions go to Xvfb as well, e.g. {"+iglx"} for a server that
    // makes indirect GL contexts.
    explicit XSession(bool withWindowManager, const std::vector<std::string>& serverOptions = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ready() const { return !display.empty(); }
    std::map<std::string, std::string> environment() const;

    // Runs a tool (xdotool, xprop, import, ...) against this display.
    CommandResult run(const std::vector<std::string>& argv,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The id of the first visible window whose name matches, polling until
    // the deadline; empty if none appeared.
    std::string waitForWindow(const std::string& namePattern,
                              std::chrono::milliseconds timeout) const;

    // The client area of a window; false when the capture failed.
    bool screenshot(const std::string& windowId, Image* image) const;

    // Polls screenshots until `condition` holds or the deadline passes; the
    // last capture is left in `image` either way.
    bool waitForImage(const std::string& windowId,
                      const std::function<bool(const Image&)>& condition, Image* image,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    std::string display;  // ":N" once the server is up
    ChildProcess server;
    ChildProcess windowManager;
    std::string windowManagerHome;  // the window manager's own settings and caches
};

// Polls `condition` every few milliseconds until it holds or time runs out.
bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
