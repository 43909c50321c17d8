/*
 * Runs child programs through fork and exec, and collects their output and exit status. Both
 * ChildProcess and runCommand start from spawn, which prepares strings and descriptors in the
 * parent and rewires them in the child. ChildProcess keeps the pid, the raw wait status and a flag
 * for whether the child was reaped; waitForExit and stop poll through running(), which does the
 * reaping. runCommand reads a pipe to its end and then waits for the process, with one deadline
 * over both.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// All strings for exec are built before fork: the child only calls
// async-signal-safe functions.
struct ExecImage {
    // argv and envp point into these strings, so the strings must stay unchanged until exec has
    // used the pointers.
    std::vector<std::string> argvStrings;
    std::vector<std::string> envStrings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

ExecImage buildExecImage(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment) {
    ExecImage image;
    image.argvStrings = argv;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Inherited entries that `environment` overrides are left out, so a name is not passed
        // twice: with DISPLAY=:0 inherited and DISPLAY set to :5 by the caller, just DISPLAY=:5
        // remains.
        if (environment.count(name) == 0) {
            image.envStrings.push_back(text);
        }
    }
    for (const auto& [name, value] : environment) {
        image.envStrings.push_back(name + "=" + value);
    }
    // Pointers are taken once the vectors are complete, because a later push_back could move the
    // strings and leave them dangling.
    for (auto& text : image.argvStrings) {
        image.argv.push_back(text.data());
    }
    image.argv.push_back(nullptr);
    for (auto& text : image.envStrings) {
        image.envp.push_back(text.data());
    }
    image.envp.push_back(nullptr);
    return image;
}

pid_t spawn(const std::vector<std::string>& argv, const ProcessOptions& options) {
    if (argv.empty()) {
        throw std::invalid_argument("empty command");
    }
    ExecImage image = buildExecImage(argv, options.environment);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    int outputFd = options.stdoutFd;
    bool closeOutput = false;
    // A descriptor given by the caller wins over a file name and stays open here; one opened here
    // is closed after the fork.
    if (outputFd < 0 && !options.stdoutFile.empty()) {
        outputFd = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        closeOutput = true;
    }
    int errorFd = -1;
    if (!options.stderrFile.empty()) {
        errorFd = open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Should the test itself be killed (a ctest timeout), take the child along.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The copies that dup2 makes lose close-on-exec, so the standard streams survive exec
        // while the originals close.
        dup2(devNull, STDIN_FILENO);
        dup2(outputFd >= 0 ? outputFd : devNull, STDOUT_FILENO);
        dup2(errorFd >= 0 ? errorFd : devNull, STDERR_FILENO);
        for (const int descriptor : options.closedDescriptors) {
            close(descriptor);
        }
        if (options.inheritedFd >= 0) {
            // Clear close-on-exec on the one descriptor the child must keep.
            fcntl(options.inheritedFd, F_SETFD, 0);
        }
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        // Reached again only if exec fails. The parent sees that as exit status 127, or 126 for a
        // bad working directory, not as an exception. _exit skips the exit handlers and stdio
        // buffers copied from the parent.
        execvpe(image.argv[0], image.argv.data(), image.envp.data());
        _exit(127);
    }
    if (errorFd >= 0) {
        close(errorFd);
    }
    if (closeOutput && outputFd >= 0) {
        close(outputFd);
    }
    if (devNull >= 0) {
        close(devNull);
    }
    if (pid < 0) {
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
    : pid(spawn(argv, options)) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(other.pid), status(other.status), reaped(other.reaped) {
    // With pid -1 the moved-from object's running() and stop() return at once, so the child has
    // one owner.
    other.pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far must be ended and reaped first, as its pid is about to be
        // overwritten.
        stop();
        pid = other.pid;
        status = other.status;
        reaped = other.reaped;
        other.pid = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    if (pid <= 0 || reaped) {
        return false;
    }
    // WNOHANG returns 0 while the child runs. Once it is reaped the system may reuse the pid, so
    // `reaped` bars further waits and signals.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        reaped = true;
    }
    return !reaped;
}

// False means either that time ran out, leaving the child running, or that a signal ended it;
// *exitStatus is then untouched. A child that has already exited succeeds even with a timeout of
// 0, since running() is asked before the clock.
bool ChildProcess::waitForExit(std::chrono::milliseconds timeout, int* exitStatus) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid <= 0 || !WIFEXITED(status)) {
        return false;
    }
    if (exitStatus != nullptr) {
        *exitStatus = WEXITSTATUS(status);
    }
    return true;
}

void ChildProcess::stop() {
    if (pid <= 0 || reaped) {
        return;
    }
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    while (running() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After 500 ms of grace SIGKILL follows, which cannot be ignored, so the blocking waitpid
    // comes back.
    if (!reaped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        reaped = true;
    }
}

CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment,
                         std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    ProcessOptions options;
    options.environment = environment;
    options.stdoutFd = fds[1];
    const pid_t pid = spawn(argv, options);
    // The parent's write end must go, or read would never report end of output. A descendant that
    // keeps the pipe open delays that end too, up to the deadline.
    close(fds[1]);

    CommandResult result;
    const auto deadline = Clock::now() + timeout;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The time left is cut to whole milliseconds, so less than 1 ms counts as timed out.
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd reader{fds[0], POLLIN, 0};
        const int ready = poll(&reader, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t count = read(fds[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;  // end of output
        }
        result.output.append(buffer, static_cast<size_t>(count));
    }
    close(fds[0]);
    // The output may end before the process does; keep to the deadline.
    int status = 0;
    while (!timedOut && waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (timedOut) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // Exit code 3 in time gives finished true and 3; death by a signal gives false and -1. Look at
    // `finished` first: a child that exits just before the SIGKILL above keeps its code although
    // it counts as timed out.
    result.finished = !timedOut && WIFEXITED(status);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
