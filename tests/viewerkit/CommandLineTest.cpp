// The command line both viewers read before freeglut does, and the guard that
// keeps the standard descriptors open.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StandardDescriptors.h"

namespace {

using Action = ViewerCommandLine::Action;

// The command line `program` followed by `arguments`.
ViewerCommandLine parsed(const char* program, const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parseViewerCommandLine(int(argv.size()), argv.data());
}

std::string bracketed(const std::vector<const char*>& arguments) {
    std::string text;
    for (const char* argument : arguments) {
        text += std::string(" [") + argument + "]";
    }
    return text;
}

TEST(ViewerCommandLine, TellsHelpTheImageAndFreeglutsOptionsApart) {
    const struct {
        std::vector<const char*> arguments;  // after the program's name
        Action action;
        const char* imageFile;  // for run
        bool imageNamed;
        const char* problem;  // for usageError
    } cases[] = {
        {{}, Action::run, "earth2048.bmp", false, ""},
        {{"moon.bmp"}, Action::run, "moon.bmp", true, ""},
        {{"my moon.bmp"}, Action::run, "my moon.bmp", true, ""},
        {{"-h"}, Action::help, "", false, ""},
        {{"--help"}, Action::help, "", false, ""},
        {{"moon.bmp", "--help"}, Action::help, "", false, ""},
        // freeglut's options, and their values, are no image.
        {{"-display", ":3", "-geometry", "300x200+5+5", "-iconic", "-sync", "moon.bmp"},
         Action::run,
         "moon.bmp",
         true,
         ""},
        {{"-direct", "-gldebug"}, Action::run, "earth2048.bmp", false, ""},
        {{"-indirect"}, Action::run, "earth2048.bmp", false, ""},
        {{"-display", "moon.bmp"}, Action::run, "earth2048.bmp", false, ""},
        // After -- even a leading dash names the image; a lone - is a name.
        {{"--", "-h"}, Action::run, "-h", true, ""},
        {{"-"}, Action::run, "-", true, ""},
        {{"--bogus"}, Action::usageError, "", false, "unknown option --bogus"},
        {{"-x"}, Action::usageError, "", false, "unknown option -x"},
        {{"-geometry"}, Action::usageError, "", false, "-geometry needs a value"},
        {{"moon.bmp", "sun.bmp"},
         Action::usageError,
         "",
         false,
         "one image only; sun.bmp is a second"},
        {{""}, Action::usageError, "", false, "the image path is empty"},
        // freeglut refuses the pair; so does the command line, with the usage.
        {{"-indirect", "moon.bmp", "-direct"},
         Action::usageError,
         "",
         false,
         "-direct and -indirect cannot both be given"},
        // What is echoed cannot drive the terminal.
        {{"-\x1b[2J"}, Action::usageError, "", false, "unknown option \"-\\x1b[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(bracketed(c.arguments));
        const ViewerCommandLine line = parsed("sphereviewer", c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.problem, c.problem);
        if (c.action == Action::run) {
            EXPECT_EQ(line.imageFile, c.imageFile);
            EXPECT_EQ(line.imageNamed, c.imageNamed);
        }
    }
}

// What glutInit gets: the program's name and freeglut's options with their
// values, from before "--" only, so that no image name is read as an option.
TEST(ViewerCommandLine, HandsFreeglutOnlyItsOptionsBeforeTheEnd) {
    const struct {
        std::vector<const char*> arguments;  // after the program's name
        std::vector<std::string> freeglut;   // after the program's name
        bool indirect;
    } cases[] = {
        {{}, {}, false},
        {{"moon.bmp"}, {}, false},
        {{"-display", ":3", "moon.bmp", "-iconic", "-geometry", "9x9"},
         {"-display", ":3", "-iconic", "-geometry", "9x9"},
         false},
        {{"-sync", "--", "-iconic"}, {"-sync"}, false},
        {{"--", "-display"}, {}, false},
        {{"--", "-indirect"}, {}, false},
        {{"-indirect", "--", "-gldebug"}, {"-indirect"}, true},
        // A value is a value, whatever it looks like.
        {{"-display", "-indirect"}, {"-display", "-indirect"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(bracketed(c.arguments));
        // The name as it was typed: freeglut shows it in its messages.
        const ViewerCommandLine line = parsed("./sphereviewer", c.arguments);
        ASSERT_EQ(line.action, Action::run) << line.problem;
        std::vector<std::string> expected = {"./sphereviewer"};
        expected.insert(expected.end(), c.freeglut.begin(), c.freeglut.end());
        EXPECT_EQ(line.freeglutArguments, expected);
        EXPECT_EQ(line.indirectContext, c.indirect);
    }
}

TEST(ViewerCommandLine, HelpGoesToStandardOutputAndUsageErrorsToStandardError) {
    const ViewerDescription description{"spheretest", "Shows a test.", "  q   a key of its own\n"};
    std::ostringstream keys;
    // The key list is printed alone first, so that the help text below can be searched for exactly
    // the same block.
    printKeyList(keys, description);
    EXPECT_NE(keys.str().find("  q   a key of its own\n"), std::string::npos);
    EXPECT_NE(keys.str().find("h or ?"), std::string::npos);

    struct Case {
        ViewerCommandLine line;
        int status;
        bool usageOnOut;
        const char* errorsStart;
    };
    ViewerCommandLine help;
    help.action = Action::help;
    ViewerCommandLine wrong;
    wrong.action = Action::usageError;
    wrong.problem = "unknown option -x";
    // A status of -1 means there was nothing to answer and the viewer should go on. The other
    // values are exit statuses: 0 after help, 2 after a usage error.
    const Case cases[] = {{ViewerCommandLine{}, -1, false, ""},
                          {help, 0, true, ""},
                          {wrong, 2, false, "spheretest: unknown option -x\nusage: spheretest "}};
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(answerCommandLine(c.line, description, out, errors), c.status);
        if (c.usageOnOut) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the text begins with this line.
            EXPECT_EQ(out.str().rfind("usage: spheretest [FREEGLUT_OPTION...] [IMAGE]\n", 0), 0u);
            EXPECT_NE(out.str().find("Shows a test.\n"), std::string::npos);
            EXPECT_NE(out.str().find(keys.str()), std::string::npos) << "the keys belong to it";
            EXPECT_NE(out.str().find("-geometry changes nothing"), std::string::npos);
        } else {
            EXPECT_EQ(out.str(), "");
        }
        EXPECT_EQ(errors.str().rfind(c.errorsStart, 0), 0u) << errors.str();
    }
}

#if !defined(_WIN32)
// In a child that starts with the given descriptors closed: the guard puts
// the null device there, so the next file opened gets a number above 2.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDeviceBeforeAnythingElse) {
    // The last, empty set checks that the guard also copes when nothing is closed.
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {0, 1, 2}, {}};
    for (const auto& closed : cases) {
        // The descriptors are closed in a child process, so the test runner keeps its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const int descriptor : closed) {
                close(descriptor);
            }
            keepStandardDescriptorsOpen();
            // Each kind of failure has its own bit, so the exit status tells them apart. If
            // descriptor 1 stayed closed, the write would give 1, the fcntl 2 and the open below,
            // landing on 1, would give 4: status 7.
            int status = 0;
            for (const int descriptor : closed) {
                // A write there must go nowhere, and succeed.
                status |= (descriptor > 0 && write(descriptor, "x", 1) != 1) ? 1 : 0;
                // Descriptor 0 is for reading, so being open is all that is asked of it.
                status |= fcntl(descriptor, F_GETFD) == -1 ? 2 : 0;
            }
            // open takes the lowest free number, so a gap left among 0 to 2 shows up here; a
            // failed open, -1, is counted as well.
            const int next = open("/dev/null", O_RDONLY);
            status |= next <= 2 ? 4 : 0;
            // _exit skips the exit handlers and the flushing of stream buffers copied from the
            // parent, which could otherwise print the runner's pending output twice.
            _exit(status);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "closed: " << closed.size() << " descriptors, first "
                                          << (closed.empty() ? -1 : closed[0]);
    }
}
#endif

}  // namespace
