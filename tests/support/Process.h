#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// How a child process is started. Every field is optional.
struct ProcessOptions {
    std::map<std::string, std::string> environment;  // added to / overriding ours
    std::string workingDirectory;                    // empty: ours
    std::string stdoutFile;                          // empty: discarded
    int stdoutFd = -1;       // standard output instead of stdoutFile, e.g. a pipe's write end
    std::string stderrFile;  // empty: discarded
    int inheritedFd = -1;    // one extra descriptor kept open
    // Standard descriptors (0, 1, 2) that the child starts with closed, as
    // after `program 2>&-`, in place of the files above.
    std::vector<int> closedDescriptors;
};

// A started child. It is stopped (see stop) and reaped when the handle goes,
// unless it has already been waited for.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool running();
    // Waits up to `timeout`; true with the exit status when the child ended
    // by exiting, false on timeout or when it was killed by a signal.
    bool waitForExit(std::chrono::milliseconds timeout, int* exitStatus);
    // SIGTERM, a short grace period, then SIGKILL; always reaps.
    void stop();

private:
    pid_t pid = -1;
    int status = 0;
    bool reaped = false;
};

struct CommandResult {
    bool finished = false;  // exited on its own before the deadline
    int exitStatus = -1;
    std::string output;  // standard output
};

// Runs a command to completion, collecting its standard output, killing it
// at the deadline.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
