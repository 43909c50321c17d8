#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Reads what Xvfb writes to its -displayfd descriptor: the display number
// and a newline.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = Clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return "";
        }
        pollfd reader{fd, POLLIN, 0};
        if (poll(&reader, 1, static_cast<int>(left)) <= 0) {
            return "";
        }
        char buffer[32];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            return "";
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    text.resize(text.find('\n'));
    return text;
}

}  // namespace

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool parsePpm(const std::string& data, Image* image) {
    std::istringstream in(data);
    std::string magic;
    long width = 0;
    long height = 0;
    long maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384) {
        return false;
    }
    in.get();  // the single white-space character before the pixels
    const auto offset = static_cast<std::size_t>(in.tellg());
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    if (offset > data.size() || data.size() - offset < size) {
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                      data.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return true;
}

XSession::XSession(bool withWindowManager, const std::vector<std::string>& serverOptions) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    ProcessOptions options;
    options.inheritedFd = fds[1];
    std::vector<std::string> command = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                        "-screen",   "0",          "1600x900x24",
                                        "-nolisten", "tcp",        "-noreset"};
    command.insert(command.end(), serverOptions.begin(), serverOptions.end());
    server = ChildProcess(command, options);
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(30));
    close(fds[0]);
    if (number.empty()) {
        return;
    }
    display = ":" + number;
    if (!withWindowManager) {
        return;
    }
    // A folder of the session's own for openbox's settings and caches keeps
    // the user's key bindings out of the tests, and keeps two first starts at
    // once from blocking on one shared cache.
    char pattern[] = "/tmp/xsession-wm-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        display.clear();
        return;
    }
    windowManagerHome = pattern;
    ProcessOptions wmOptions;
    wmOptions.environment = environment();
    wmOptions.environment["XDG_CONFIG_HOME"] = windowManagerHome + "/config";
    wmOptions.environment["XDG_CACHE_HOME"] = windowManagerHome + "/cache";
    windowManager = ChildProcess({"openbox"}, wmOptions);
    // openbox announces itself on the root window before it handles map
    // requests, and a window mapped in that gap is never shown (freeglut then
    // waits for it for ever). A probe window that openbox has taken into its
    // client list proves that it is ready; a probe that was lost is replaced.
    const auto managesWindows = [this] {
        ProcessOptions probeOptions;
        probeOptions.environment = environment();
        ChildProcess probe({"xlogo"}, probeOptions);
        const bool listed = pollUntil(
            [this] {
                const CommandResult result = run({"xprop", "-root", "_NET_CLIENT_LIST"});
                return result.finished && result.output.find("# 0x") != std::string::npos;
            },
            std::chrono::seconds(2));
        probe.stop();
        return listed;
    };
    if (!pollUntil(managesWindows, std::chrono::seconds(30))) {
        display.clear();
        return;
    }
    // The probe is gone once openbox has dropped it from its list again.
    pollUntil(
        [this] {
            const CommandResult result = run({"xprop", "-root", "_NET_CLIENT_LIST"});
            return result.finished && result.output.find("# 0x") == std::string::npos;
        },
        std::chrono::seconds(5));
}

XSession::~XSession() {
    windowManager.stop();
    server.stop();
    if (!windowManagerHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(windowManagerHome, ignored);
    }
}

std::map<std::string, std::string> XSession::environment() const {
    return {{"DISPLAY", display}};
}

CommandResult XSession::run(const std::vector<std::string>& argv,
                            std::chrono::milliseconds timeout) const {
    return runCommand(argv, environment(), timeout);
}

std::string XSession::waitForWindow(const std::string& namePattern,
                                    std::chrono::milliseconds timeout) const {
    std::string id;
    pollUntil(
        [&] {
            const CommandResult result =
                run({"xdotool", "search", "--onlyvisible", "--name", namePattern});
            std::istringstream lines(result.output);
            return static_cast<bool>(std::getline(lines, id)) && !id.empty();
        },
        timeout);
    return id;
}

bool XSession::screenshot(const std::string& windowId, Image* image) const {
    const CommandResult result = run({"import", "-window", windowId, "-depth", "8", "ppm:-"});
    return result.finished && result.exitStatus == 0 && parsePpm(result.output, image);
}

bool XSession::waitForImage(const std::string& windowId,
                            const std::function<bool(const Image&)>& condition, Image* image,
                            std::chrono::milliseconds timeout) const {
    return pollUntil([&] { return screenshot(windowId, image) && condition(*image); }, timeout);
}
