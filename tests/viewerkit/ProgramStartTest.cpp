// Both viewers started as a user might start them: with standard descriptors
// closed, with help or a wrong argument, with an image of their own that is
// missing, a folder, a PNG, named with spaces or non-ASCII letters. Each
// ends as documented: usage and exit status, or the window with or without
// the texture, a clear line, and Escape answered with status 0.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BmpBytes.h"
#include "FrameChecks.h"
#include "Process.h"
#include "Sanitizers.h"
#include "ViewerRun.h"
#include "XSession.h"

namespace {

namespace fs = std::filesystem;

// The name serves as the window's name, as the start of the program's messages and as the suffix
// of the test's name, so it has to match what the program prints about itself.
struct Program {
    const char* name;
    const char* path;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// Program. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// The second program takes part only if the build defines its path; every parameterised test below
// then runs once for each.
const Program kPrograms[] = {
    {"sphereviewer", SPHEREVIEWER_PATH},
#ifdef SPHEREMODERN_PATH
    {"spheremodern", SPHEREMODERN_PATH},
#endif
};

// A whole frame: the middle sphere is lit at the window's centre.
bool drewSpheres(const Image& shot) {
    // The size is compared first, so that at(750, 250) is not asked of a shot too small to have
    // that pixel.
    return shot.width == 1500 && shot.height == 500 && !(shot.at(750, 250) == kBlack);
}

// Pixels of the right third whose red, green and blue differ: the orientation
// image has many; a plain (or grey-level) sphere none.
int colouredOnTheRight(const Image& shot) {
    // In a 1500 pixel wide window x runs from 2 * 1500 / 3 = 1000, which leaves 500 x 500 pixels
    // to look at. The callers ask for more than 1000 coloured ones, so a few stray pixels do not
    // pass for a texture.
    int coloured = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 2 * shot.width / 3; x < shot.width; ++x) {
            const Image::Pixel p = shot.at(x, y);
            coloured += (p.r != p.g || p.g != p.b) ? 1 : 0;
        }
    }
    return coloured;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// PROGRAM and DIR in an expected text stand for the program's name and its
// working directory.
std::string specific(std::string text, const std::string& program, const std::string& directory) {
    // The search goes on behind the inserted value, so a value that contains its own placeholder
    // cannot keep the loop running. For sphereviewer, "PROGRAM: -display needs a value" becomes
    // "sphereviewer: -display needs a value". The program's name is put in first, so it must not
    // contain DIR itself.
    for (const auto& [general, value] :
         {std::pair{std::string("PROGRAM"), program}, std::pair{std::string("DIR"), directory}}) {
        for (auto at = text.find(general); at != std::string::npos;
             at = text.find(general, at + value.size())) {
            text.replace(at, general.size(), value);
        }
    }
    return text;
}

// A run that is meant to end by itself, in a fresh working directory, with
// its standard output and error kept in files there.
class EndingRun {
public:
    // A constructor cannot use the ASSERT macros, so trouble is recorded with ADD_FAILURE. Without
    // a directory no program is started; after a failed preparation it is started all the same,
    // and the test has already failed.
    EndingRun(const std::vector<std::string>& command,
              const std::map<std::string, std::string>& environment,
              const std::function<bool(const std::string&)>& prepare) {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/program-start-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "no working directory";
            return;
        }
        // Set before prepare is called, so that the destructor removes the folder even if the
        // preparation fails halfway.
        directory = pattern;
        if (prepare && !prepare(directory)) {
            ADD_FAILURE() << "could not prepare " << directory;
        }
        ProcessOptions process;
        process.environment = environment;
        process.workingDirectory = directory;
        // Both files lie in the folder that the destructor deletes, so output() and errors() have
        // to be read while this object lives.
        process.stdoutFile = directory + "/out";
        process.stderrFile = directory + "/err";
        child = ChildProcess(command, process);
    }
    ~EndingRun() {
        // The program is stopped before its folder goes, so that it cannot write there during the
        // removal. The directory is empty if mkdtemp failed, and then there is nothing to remove.
        child.stop();
        if (!directory.empty()) {
            fs::remove_all(directory);
        }
    }
    // A copy would stop the same program and delete the same folder a second time.
    EndingRun(const EndingRun&) = delete;
    EndingRun& operator=(const EndingRun&) = delete;

    bool waitForExit(std::chrono::milliseconds timeout, int* status) {
        return child.waitForExit(timeout, status);
    }
    // Read from the file anew on each call, so the text is complete only once the program has
    // ended.
    std::string output() const { return readFile(directory + "/out"); }
    std::string errors() const { return readFile(directory + "/err"); }

private:
    std::string directory;
    ChildProcess child;
};

class ProgramStartTest : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        // The server is started here and not in a constructor, so that the assertion below can end
        // the test before its body runs.
        session.emplace(false);
        ASSERT_TRUE(session->ready()) << "no private X server";
    }

    // The program's path comes first, as the command's own name, and the arguments follow in the
    // order given. GetParam makes this usable only inside a parameterised test.
    ViewerOptions optionsFor(const std::vector<std::string>& arguments) const {
        ViewerOptions options;
        options.command = {GetParam().path};
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        options.windowName = GetParam().name;
        return options;
    }

    // Lives as long as the fixture, so a ViewerRun that is local to a test body is gone before the
    // server it draws on.
    std::optional<XSession> session;
};

// POSIX gives a newly opened file or socket the lowest free number. With 0, 1 or 2 closed, the
// image or the connection to the X server could get that number, and a later report would be
// written into it. Each descriptor is closed alone and then all three together, with and without
// the image: eight runs for each program.
TEST_P(ProgramStartTest, DrawsAndAnswersEscapeWithStandardDescriptorsClosed) {
    const std::vector<int> closedSets[] = {{0}, {1}, {2}, {0, 1, 2}};
    for (const bool withTexture : {true, false}) {
        for (const std::vector<int>& closed : closedSets) {
            std::string name = withTexture ? "with the image, closed:" : "without it, closed:";
            for (const int descriptor : closed) {
                name += " " + std::to_string(descriptor);
            }
            SCOPED_TRACE(name);
            ViewerOptions options = optionsFor({});
            options.withTexture = withTexture;
            options.closedDescriptors = closed;
            ViewerRun run(*session, options);
            ASSERT_TRUE(run.ready()) << "no window";
            Image frame;
            EXPECT_TRUE(
                session->waitForImage(run.window(), drewSpheres, &frame, std::chrono::seconds(20)))
                << "nothing drawn";
            // Checks both directions: more than 1000 coloured pixels with the image, and no more
            // than that without it.
            EXPECT_EQ(colouredOnTheRight(frame) > 1000, withTexture);
            // Starts at a value that differs from the expected 0, so a status that was never
            // filled in does not pass.
            int status = -1;
            ASSERT_TRUE(run.quitWithEscape(&status)) << "Escape did not end it";
            EXPECT_EQ(status, 0);
        }
    }
}

// Cases with an exit status of 0 or more must end without a window and run as an EndingRun. Those
// with -1 must open one, draw, print their line and end on Escape, and run as a ViewerRun.
TEST_P(ProgramStartTest, BadInputEndsWithUsageOrRunsWithAClearLine) {
    const Program& program = GetParam();
    // The value any belongs to the cases that end without a window, where there is no sphere to
    // look at.
    enum class Sphere { coloured, plain, any };
    // The returned function captures by value because it is stored in the case table and called
    // long after these parameters are gone.
    const auto file = [](const std::string& name, const ByteList& bytes) {
        return [name, bytes](const std::string& directory) {
            return writeFile(directory + "/" + name, bytes);
        };
    };
    const auto image = [](const std::string& name) {
        return [name](const std::string& directory) {
            return writeOrientationBmp(directory + "/" + name);
        };
    };
    const std::string noTexture = "PROGRAM: no earth texture: ";
    const std::string display = session->environment().at("DISPLAY");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::function<bool(const std::string&)> prepare;  // puts files in the working directory
        int exitStatus;  // without a window; -1: runs in its window
        Sphere sphere;   // for a run
        std::string outputStart;
        std::string errorsStart;
        // Has a default so that only the unreadable image, the last field of its row, needs to set
        // it.
        bool needsNonRoot = false;
    };
    const std::string usage = "usage: PROGRAM [FREEGLUT_OPTION...] [IMAGE]\n";
    // The texts are compared in different ways. For a program that ends by itself, the expected
    // text is the start of its stream, and the rest of the usage is left open. For one that runs
    // in a window, errorsStart is the whole of standard error, while outputStart may stand
    // anywhere in standard output.
    const Case cases[] = {
        {"-h", {"-h"}, nullptr, 0, Sphere::any, usage, ""},
        {"--help, after an image", {"earth.bmp", "--help"}, nullptr, 0, Sphere::any, usage, ""},
        {"an unknown option",
         {"--bogus"},
         nullptr,
         2,
         Sphere::any,
         "",
         "PROGRAM: unknown option --bogus\n" + usage},
        {"two images",
         {"a.bmp", "b.bmp"},
         nullptr,
         2,
         Sphere::any,
         "",
         "PROGRAM: one image only; b.bmp is a second\n" + usage},
        {"a freeglut option without its value",
         {"-display"},
         nullptr,
         2,
         Sphere::any,
         "",
         "PROGRAM: -display needs a value\n" + usage},
        {"-direct with -indirect",
         {"-direct", "-indirect"},
         nullptr,
         2,
         Sphere::any,
         "",
         "PROGRAM: -direct and -indirect cannot both be given\n" + usage},
        {"a missing image",
         {"nope.bmp"},
         nullptr,
         -1,
         Sphere::plain,
         "",
         noTexture + "nope.bmp in DIR: Failed to open a BMP file to read. (No such file or "
                     "directory); hint: DIR has no file nope.bmp; name an image: PROGRAM IMAGE\n"},
        {"a folder",
         {"pictures"},
         [](const std::string& directory) { return fs::create_directory(directory + "/pictures"); },
         -1,
         Sphere::plain,
         "",
         noTexture + "pictures in DIR: The BMP file is not a regular file. (Is a directory)\n"},
        {"a symbolic link to itself",
         {"loop.bmp"},
         [](const std::string& directory) {
             // A relative link target is looked up from the link's own folder, so this one leads
             // back to itself.
             return ::symlink("loop.bmp", (directory + "/loop.bmp").c_str()) == 0;
         },
         -1,
         Sphere::plain,
         "",
         noTexture + "loop.bmp in DIR: Failed to open a BMP file to read. (Too many levels of "
                     "symbolic links)\n"},
        {"an unreadable image",
         {"locked.bmp"},
         [](const std::string& directory) {
             // The image is complete before its permissions are taken away, so nothing but the
             // permission can keep it from loading.
             return writeOrientationBmp(directory + "/locked.bmp") &&
                    ::chmod((directory + "/locked.bmp").c_str(), 0) == 0;
         },
         -1,
         Sphere::plain,
         "",
         noTexture + "locked.bmp in DIR: Failed to open a BMP file to read. (Permission denied)\n",
         true},
        {"a FIFO",
         {"pipe.bmp"},
         [](const std::string& directory) {
             // Opening a FIFO for reading normally waits until someone opens it for writing.
             // Nobody does here, so a program that opened it that way would hang.
             return ::mkfifo((directory + "/pipe.bmp").c_str(), 0600) == 0;
         },
         -1,
         Sphere::plain,
         "",
         noTexture + "pipe.bmp in DIR: The BMP file is not a regular file.\n"},
        {"a PNG file",
         {"earth.png"},
         file("earth.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}),
         -1,
         Sphere::plain,
         "",
         noTexture + "earth.png in DIR: Magic ID is invalid.; hint: this is a PNG file, not a "
                     "BMP: convert it, e.g. convert in.png out.bmp\n"},
        {"an image of no pixels",
         {"empty.bmp"},
         file("empty.bmp", makeBmp(imageHeader(0, 0, 24), {})),
         -1,
         Sphere::plain,
         "",
         noTexture +
             "empty.bmp in DIR: The image is 0 x 0 pixels; a texture needs at least one.\n"},
        {"a path with spaces",
         {"my earth.bmp"},
         image("my earth.bmp"),
         -1,
         Sphere::coloured,
         "Image File: \"my earth.bmp\"\n===== Bmp =====\n",
         ""},
        {"a path with non-ASCII letters",
         {"Érde/地球.bmp"},
         [](const std::string& directory) {
             // The folder has to exist before the image can be written into it; if creating it
             // fails, the case counts as not prepared.
             return fs::create_directory(directory + "/Érde") &&
                    writeOrientationBmp(directory + "/Érde/地球.bmp");
         },
         -1,
         Sphere::coloured,
         "Image File: Érde/地球.bmp\n===== Bmp =====\n",
         ""},
        {"an 8-bit image",
         {"grey.bmp"},
         file("grey.bmp", makeBmp(imageHeader(4, 1, 8), {9, 99, 199, 255})),
         -1,
         Sphere::plain,
         "Image File: grey.bmp\n===== Bmp =====\n",
         "PROGRAM: note: grey.bmp is an 8-bit image; its palette is not read, so its pixels "
         "show as grey levels (save it as a 24-bit BMP for colour)\n"},
        // After --, nothing is freeglut's: this is an image.
        {"-- then an image named -display",
         {"--", "-display"},
         image("-display"),
         -1,
         Sphere::coloured,
         "Image File: -display\n===== Bmp =====\n",
         ""},
        // freeglut's own options reach freeglut and are taken for no image:
        // -display finds the server although DISPLAY names none; -geometry is
        // overridden by the window's own size.
        {"-display and -geometry before the image",
         {"-display", display, "-geometry", "300x200+40+40", "e.bmp"},
         image("e.bmp"),
         -1,
         Sphere::coloured,
         "Image File: e.bmp\n===== Bmp =====\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            // GTEST_SKIP would leave the whole test and drop the remaining cases, so this one is
            // passed over with a printed line.
            std::cout << "left out as root, who reads every file: " << c.name << "\n";
            continue;
        }
        ViewerOptions options = optionsFor(c.arguments);
        // With the usual image left out, colour on the right sphere has to come from the file that
        // the case prepares.
        options.withTexture = false;
        options.prepare = c.prepare;
        // No server there: a program that opened its window would fail instead.
        options.environment["DISPLAY"] = c.exitStatus >= 0 ? ":65000" : ":65001";
        if (c.exitStatus >= 0) {
            // Nothing is prepared, so earth.bmp, a.bmp and b.bmp do not exist. The expected texts
            // speak of the arguments alone, which means these are judged before any image is
            // looked for.
            EndingRun ending(options.command, options.environment, nullptr);
            int status = -1;
            EXPECT_TRUE(ending.waitForExit(std::chrono::seconds(10), &status)) << "did not exit";
            EXPECT_EQ(status, c.exitStatus);
            const std::string out = ending.output();
            const std::string errors = ending.errors();
            // The directory is passed as empty because no text of these cases contains DIR.
            const std::string expected =
                specific(c.exitStatus == 0 ? c.outputStart : c.errorsStart, program.name, "");
            // Searching backwards from position 0 can match only there, so this asks whether the
            // stream starts with the expected text.
            EXPECT_EQ((c.exitStatus == 0 ? out : errors).rfind(expected, 0), 0u)
                << (c.exitStatus == 0 ? out : errors);
            // The other stream has to stay empty: help leaves standard error alone, and a refused
            // argument writes nothing to standard output.
            EXPECT_EQ(c.exitStatus == 0 ? errors : out, "");
            continue;
        }
        // Only the first argument counts. The case that starts with -- and names an image -display
        // therefore loses the unusable DISPLAY like the others, while the real -display option has
        // to win against it.
        if (c.arguments.front() != "-display") {
            options.environment.erase("DISPLAY");  // the session's own
        }
        ViewerRun run(*session, options);
        ASSERT_TRUE(run.ready()) << "no window: " << run.errors();
        Image frame;
        EXPECT_TRUE(
            session->waitForImage(run.window(), drewSpheres, &frame, std::chrono::seconds(20)))
            << "nothing drawn at 1500 x 500";
        if (c.sphere != Sphere::any) {
            EXPECT_EQ(colouredOnTheRight(frame) > 1000, c.sphere == Sphere::coloured);
        }
        // The system reports a working directory with its symbolic links resolved, so the expected
        // path is resolved too, in case the temporary folder is reached through a link.
        const std::string directory = fs::canonical(run.workingDirectory()).string();
        const std::string errors = specific(c.errorsStart, program.name, directory);
        // Polled because the window may show its frame before the text has arrived. Comparing the
        // whole stream means that an additional line fails as well; where no error is expected, it
        // must be empty.
        EXPECT_TRUE(pollUntil([&] { return run.errors() == errors; }, std::chrono::seconds(5)))
            << run.errors();
        if (!c.outputStart.empty()) {
            // The sphere report comes first, then the named file and the image report.
            EXPECT_TRUE(
                pollUntil([&] { return run.output().find(c.outputStart) != std::string::npos; },
                          std::chrono::seconds(5)))
                << run.output();
        } else {
            // No output expected means that the image was refused, so there must be no report on
            // one.
            EXPECT_EQ(run.output().find("===== Bmp ====="), std::string::npos);
        }
        int status = -1;
        ASSERT_TRUE(run.quitWithEscape(&status)) << "Escape did not end it";
        EXPECT_EQ(status, 0);
    }
}

// An indirect GL context, asked for with -indirect or Mesa's
// LIBGL_ALWAYS_INDIRECT. An Xvfb started with +iglx makes one, which (with
// this machine's Mesa) names no version and no renderer and draws nothing;
// one started without refuses it (an X error, BadValue). Either way the
// program ends with one line that names the context, before any image is
// blamed.
TEST_P(ProgramStartTest, RefusesAGlContextItCannotDrawIn) {
    const Program& program = GetParam();
    // A second server beside the fixture's own, which runs without +iglx. Both stay up for the
    // whole loop, and each case picks one.
    XSession indirectServer(false, {"+iglx"});
    ASSERT_TRUE(indirectServer.ready()) << "no private X server with +iglx";
    const std::string name = program.name;
    // The expected lines are put together from parts: which program, what is wrong, what asked for
    // the indirect context, and how to stop asking. The part named none begins with a space
    // because it follows "asks for".
    const std::string empty = name + ": the GL context gives no version and no renderer, " +
                              "as an indirect or broken one does; nothing can be drawn in it; ";
    const std::string none = " an indirect GL context, and the X server made none (an X.Org " +
                             std::string("server makes them only when started with +iglx); ");
    const struct {
        const char* name;
        bool withIndirectGlx;  // the server was started with +iglx
        std::vector<std::string> arguments;
        const char* indirectVariable;  // LIBGL_ALWAYS_INDIRECT's value; nullptr: unset
        std::string errors;
    } cases[] = {
        {"LIBGL_ALWAYS_INDIRECT=1, +iglx",
         true,
         {},
         "1",
         empty + "LIBGL_ALWAYS_INDIRECT=1 asks for an indirect one: unset LIBGL_ALWAYS_INDIRECT\n"},
        {"-indirect, +iglx",
         true,
         {"-indirect"},
         nullptr,
         empty + "-indirect asks for an indirect one: run without -indirect\n"},
        {"-indirect, no +iglx",
         false,
         {"-indirect"},
         nullptr,
         name + ": -indirect asks for" + none + "run without -indirect\n"},
        {"LIBGL_ALWAYS_INDIRECT=yes, no +iglx",
         false,
         {},
         "yes",
         name + ": LIBGL_ALWAYS_INDIRECT=yes asks for" + none + "unset LIBGL_ALWAYS_INDIRECT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef UVSPHERE_ASAN
        // Making an indirect context current, Mesa's libGLX_mesa reads a byte
        // past a string of its own (in strtol), which AddressSanitizer stops
        // at before the program can look at the context.
        if (c.withIndirectGlx) {
            // The two cases on the server without +iglx still run in that build.
            std::cout << "left out in the sanitizer build, where Mesa's indirect context stops "
                         "it first: "
                      << c.name << "\n";
            continue;
        }
#endif
        // Both operands are lvalues of the same type, so the reference binds to the chosen server
        // itself and no session is copied.
        const XSession& server = c.withIndirectGlx ? indirectServer : *session;
        std::map<std::string, std::string> environment = server.environment();
        if (c.indirectVariable != nullptr) {
            environment["LIBGL_ALWAYS_INDIRECT"] = c.indirectVariable;
        }
        std::vector<std::string> command = {program.path};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        // A good image lies ready under the default name, so the missing image report below cannot
        // come from a missing file: the program has to stop before it reads one.
        EndingRun run(command, environment, [](const std::string& directory) {
            return writeOrientationBmp(directory + "/earth2048.bmp");
        });
        int status = -1;
        ASSERT_TRUE(run.waitForExit(std::chrono::seconds(20), &status))
            << "still running: did its indirect context draw? " << run.errors();
        // Differs from the 2 that a wrong argument gives.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(run.errors(), c.errors);
        const std::string out = run.output();
        // The sphere report is already out when the context is refused, and the image report must
        // not follow it.
        EXPECT_EQ(out.rfind("===== Sphere =====\n", 0), 0u) << out;
        EXPECT_EQ(out.find("===== Bmp ====="), std::string::npos) << out;
    }
}

TEST_P(ProgramStartTest, HAndQuestionMarkPrintTheKeyListOnStandardError) {
    ViewerRun run(*session, optionsFor({}));
    ASSERT_TRUE(run.ready());
    Image frame;
    ASSERT_TRUE(session->waitForImage(run.window(), drewSpheres, &frame));
    // Kept from before any key is pressed, to show at the end that the keys added nothing to
    // standard output.
    const std::string reports = run.waitForOutputLength(1);
    ASSERT_TRUE(run.moveMouse(750, 250));  // keyboard focus follows the pointer here
    const std::string heading = std::string(GetParam().name) + " keys and mouse, in its window:\n";
    const auto headings = [&](const std::string& text) {
        int count = 0;
        for (auto at = text.find(heading); at != std::string::npos;
             at = text.find(heading, at + 1)) {
            ++count;
        }
        return count;
    };
    // Declared outside the loop because the checks after it need the text as it stood after both
    // keys.
    std::string list;
    int pressed = 0;
    // These are X key names; "question" is the one for the ? character.
    for (const char* key : {"h", "question"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(run.key(key));
        ++pressed;
        EXPECT_TRUE(pollUntil(
            [&] {
                // The number of headings is compared first and is at least one when it matches, so
                // back() is never called on an empty string. The final line break keeps a
                // half-written line from being accepted.
                list = run.errors();
                return headings(list) == pressed && list.back() == '\n';
            },
            std::chrono::seconds(5)))
            << list;
    }
    // One list per key, the same each time, naming h or ? itself.
    EXPECT_EQ(list.rfind(heading, 0), 0u) << list;
    // Two equal lists are the first half written twice. An odd length fails by itself: of 11
    // characters the half is 5, and twice that gives only 10.
    EXPECT_EQ(list, list.substr(0, list.size() / 2) + list.substr(0, list.size() / 2));
    EXPECT_NE(list.find("  h or ?  "), std::string::npos);
    EXPECT_EQ(run.output(), reports) << "standard output keeps only the reports";
    int status = -1;
    ASSERT_TRUE(run.quitWithEscape(&status));
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStartTest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             // The name becomes the end of the test's full name, as in
                             // Programs/ProgramStartTest.<test>/sphereviewer. GoogleTest accepts
                             // only letters, digits and underscores there, and the names must
                             // differ from each other.
                             return std::string(info.param.name);
                         });

}  // namespace
