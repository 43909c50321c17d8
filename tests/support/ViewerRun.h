#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Process.h"
#include "XSession.h"

// Writes a 24-bit bottom-up BMP of 64 x 32 pixels whose quarters tell the
// orientation: in the half of the width from 1/2 to 3/4 the top is red and the
// bottom green; from 3/4 to the right edge the top is blue and the bottom
// yellow; the left half is grey. Returns false if the file cannot be written.
bool writeOrientationBmp(const std::string& path);

// How a ViewerRun starts its program. Every field has the plain viewer's value.
struct ViewerOptions {
    // Put the orientation image in the working directory as earth2048.bmp.
    bool withTexture = true;
    // Called with the fresh working directory before the program starts, to
    // put something else there; returning false leaves the run not ready.
    std::function<bool(const std::string& directory)> prepare;
    // The program and its arguments; empty: the viewer with no arguments.
    std::vector<std::string> command;
    // The window to wait for (an xdotool name pattern).
    std::string windowName = "sphereviewer";
    // Added to the display's environment.
    std::map<std::string, std::string> environment;
    // Where standard output goes: a file; a pipe that the test reads and may
    // close (closeOutput), as `head` does when it has read enough; or a pipe
    // whose reading end is closed before the program starts.
    enum class StandardOutput { file, pipe, closedPipe };
    StandardOutput standardOutput = StandardOutput::file;
    // Standard descriptors (0, 1, 2) that the program starts with closed.
    std::vector<int> closedDescriptors;
};

// The real viewer, started in a fresh working directory on a private display.
class ViewerRun {
public:
    ViewerRun(const XSession& session, const ViewerOptions& options);
    // withTexture: put the orientation image in the working directory as earth2048.bmp.
    ViewerRun(const XSession& session, bool withTexture);
    ~ViewerRun();

    bool ready() const { return !windowId.empty(); }
    const std::string& workingDirectory() const { return directory; }
    const std::string& window() const { return windowId; }
    ChildProcess& process() { return viewer; }

    // Its standard output so far (through the pipe: what was read before
    // closeOutput).
    std::string output() const;
    // Closes the reading end of the output pipe: the program's next write
    // goes to a pipe that nobody reads.
    void closeOutput();
    std::string errors() const;  // its standard error, for failure messages
    // Polls standard output until it is at least `length` bytes long, or
    // time runs out; returns what was there.
    std::string waitForOutputLength(
        std::size_t length, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Input through the X server (XTEST), as a user's devices would send it.
    bool key(const std::string& keys) const;
    bool moveMouse(int x, int y) const;  // window coordinates
    bool press(int button) const;
    bool release(int button) const;

    // A frame that shows the overlay, i.e. the viewer has drawn at least once.
    bool waitForFirstFrame(Image* image) const;

    // The two ways a user ends the viewer. Each returns true, with the exit
    // status, once the viewer has exited.
    // Escape, with the pointer over the window so that it has the keyboard.
    bool quitWithEscape(int* exitStatus);
    // The window manager's Close (openbox: Alt+F4) on the activated window.
    bool closeThroughWindowManager(int* exitStatus);

private:
    const XSession& session;
    std::string directory;
    ChildProcess viewer;
    std::string windowId;
    bool outputPiped = false;
    int outputPipe = -1;              // reading end, until closeOutput
    mutable std::string pipedOutput;  // what has been read from it
};
