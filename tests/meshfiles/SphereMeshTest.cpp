// spheremesh: its command line (a table of bad arguments, with their status
// and message), writing a file whole or not at all, and the program itself.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EarthImage.h"
#include "MeshCommandLine.h"
#include "MeshFiles.h"
#include "Sphere.h"
#include "SphereMesh.h"
#include "WholeFile.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Status and standard error of a command line, read and answered in this
// process as spheremesh's main does.
struct Answer {
    // The exit status main would give: 0 once help has been shown, 2 for a bad line. It is -1 when
    // the line asks for a mesh, since nothing has been answered yet and the writing is still to
    // come.
    int status;
    std::string errors;
    // Kept beside the status so that a test can check the options as read, not just the verdict on
    // them.
    MeshCommandLine line;
};

// Takes the arguments without the program's name and puts one in front, because the parser counts
// from argv[0] as main does. The list has no closing null pointer, so its size is what bounds the
// reading. Text sent to standard output is dropped here; a test that wants it calls
// answerMeshCommandLine itself.
Answer answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "spheremesh");
    Answer result;
    result.line = parseMeshCommandLine(static_cast<int>(arguments.size()), arguments.data());
    std::ostringstream out;
    std::ostringstream errors;
    result.status = answerMeshCommandLine(result.line, out, errors);
    result.errors = errors.str();
    return result;
}

// Without a line break find gives npos and the whole text comes back, so an empty text gives an
// empty line instead of an error.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());  // Windows' text mode
    return line;
}

struct BadLine {
    // Without the program's name, which answer() adds; the empty list is therefore a bare
    // "spheremesh".
    std::vector<const char*> arguments;
    const char* message;  // the first line on standard error, after "spheremesh: "
};

// Each of these exits with 2, names the problem and shows the usage.
const BadLine kBadLines[] = {
    {{}, "name the file to write: OUT.obj or OUT.ply"},
    {{"--faceted"}, "name the file to write: OUT.obj or OUT.ply"},
    {{"a.obj", "b.ply"}, "one output file only; b.ply is a second"},
    {{""}, "the output path is empty"},
    {{"mesh.stl"},
     "the output file must be named NAME.obj (Wavefront OBJ) or NAME.ply (binary PLY), not "
     "mesh.stl"},
    {{"meshobj"},
     "the output file must be named NAME.obj (Wavefront OBJ) or NAME.ply (binary PLY), not "
     "meshobj"},
    {{"out/.ply"},
     "the output file must be named NAME.obj (Wavefront OBJ) or NAME.ply (binary PLY), not "
     "out/.ply"},
    {{"--bogus", "a.obj"}, "unknown option --bogus"},
    {{"-faceted", "a.obj"}, "unknown option -faceted"},
    {{"a.obj", "--radius"}, "--radius needs a value"},
    {{"--sectors", "0", "a.obj"},
     "--sectors takes a whole number from 1 to 2147483647; 0 is not one"},
    {{"--stacks", "-3", "a.obj"},
     "--stacks takes a whole number from 1 to 2147483647; -3 is not one"},
    {{"--sectors", "2147483648", "a.obj"},
     "--sectors takes a whole number from 1 to 2147483647; 2147483648 is not one"},
    {{"--sectors", "12x", "a.obj"},
     "--sectors takes a whole number from 1 to 2147483647; 12x is not one"},
    {{"--stacks", " 12", "a.obj"},
     "--stacks takes a whole number from 1 to 2147483647; \" 12\" is not one"},
    {{"--stacks", "2.5", "a.obj"},
     "--stacks takes a whole number from 1 to 2147483647; 2.5 is not one"},
    {{"--radius", "0", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; 0 is not one"},
    {{"--radius", "-1", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; -1 is not one"},
    {{"--radius", "1e-39", "a.obj"},  // subnormal
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; 1e-39 is not one"},
    {{"--radius", "1e39", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; 1e39 is not one"},
    {{"--radius", "inf", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; inf is not one"},
    {{"--radius", "nan", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; nan is not one"},
    {{"--radius", "2,5", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; 2,5 is not one"},
    {{"--radius", "", "a.obj"},
     "--radius takes a number from 1.17549435e-38 to 3.40282347e+38; \"\" is not one"},
    {{"--up", "w", "a.obj"}, "--up takes x, y or z; w is not one"},
    {{"--up", "xy", "a.obj"}, "--up takes x, y or z; xy is not one"},
    {{"--up", "\x1b[31m", "a.obj"}, "--up takes x, y or z; \"\\x1b[31m\" is not one"},
    // Over Sphere::kMaxVertexCount: one stack more than the largest smooth
    // mesh of 14350 sectors, one sector more than the largest faceted one
    // of a single stack, and so on.
    {{"--sectors", "14350", "--stacks", "18705", "a.obj"},
     "14350 sectors and 18705 stacks smooth make 268449806 vertices; a sphere holds at most "
     "268435455"},
    {{"--faceted", "--sectors", "262657", "--stacks", "257", "a.ply"},
     "262657 sectors and 257 stacks faceted make 269486082 vertices; a sphere holds at most "
     "268435455"},
    {{"--sectors", "89478486", "--stacks", "1", "--faceted", "a.obj"},
     "89478486 sectors and 1 stack faceted make 268435458 vertices; a sphere holds at most "
     "268435455"},
    {{"--sectors", "2147483647", "--stacks", "2147483647", "--faceted", "a.obj"},
     "2147483647 sectors and 2147483647 stacks faceted make 18446744052234715142 vertices; a "
     "sphere holds at most 268435455"},
};

TEST(SphereMeshCommandLine, RefusesBadArgumentsWithTheReasonAndTheUsage) {
    for (const BadLine& bad : kBadLines) {
        const Answer result = answer(bad.arguments);
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(firstLine(result.errors), std::string("spheremesh: ") + bad.message);
        // The leading line break in the pattern makes the usage start on a line of its own, below
        // the message.
        EXPECT_NE(result.errors.find("\nusage: spheremesh [--radius R]"), std::string::npos);
    }
}

TEST(SphereMeshCommandLine, RefusesExactlyTheCountsTheSphereCannotMake) {
    struct Counts {
        int sectors, stacks;
        bool smooth;
        // Whether the mesh fits, which decides both the expected status and whether the Sphere is
        // tried as well.
        bool made;
    };
    // The largest meshes (Sphere::kMaxVertexCount vertices, or one fewer)
    // and the next ones up.
    const Counts table[] = {
        {14350, 18704, true, true},
        {14350, 18705, true, false},
        {262657, 256, false, true},
        {262657, 257, false, false},
        {89478485, 1, false, true},
        {89478486, 1, false, false},
        {134217726, 1, true, true},
        {134217727, 1, true, false},
        {2147483647, 2147483647, false, false},
    };
    // Smooth 14350 x 18704 makes 14351 * 18705 = 268435455 vertices, exactly the limit; one more
    // stack makes 14351 * 18706 = 268449806. Faceted 262657 x 256 makes 2 * 262657 * 511 =
    // 268435454, one below it. A single faceted stack makes 3 vertices a sector, so 89478485
    // sectors reach the limit exactly. The last row's count is just under 2^64, so it checks that
    // the sum is not done in 32 bits.
    for (const Counts& counts : table) {
        const std::string sectors = std::to_string(counts.sectors);
        const std::string stacks = std::to_string(counts.stacks);
        SCOPED_TRACE(sectors + " x " + stacks + (counts.smooth ? " smooth" : " faceted"));
        // The list holds bare pointers into the two strings above, so they are named variables
        // that outlive the call to answer().
        std::vector<const char*> arguments = {"--sectors", sectors.c_str(), "--stacks",
                                              stacks.c_str(), "a.obj"};
        if (!counts.smooth) {
            arguments.push_back("--faceted");
        }
        const Answer result = answer(arguments);
        // For a mesh that fits, only the command line is read. No Sphere of that size is built,
        // which would take gigabytes and a long time.
        EXPECT_EQ(result.status, counts.made ? -1 : 2) << result.errors;
        if (!counts.made) {
            // The Sphere refuses them too, before any list grows: no mesh.
            const Sphere sphere(1.0f, counts.sectors, counts.stacks, counts.smooth, 2);
            EXPECT_EQ(sphere.getVertexCount(), 0u);
        }
    }
}

TEST(SphereMeshCommandLine, ReadsEveryOptionAndKeepsTheDefaultsOtherwise) {
    const Answer plain = answer({"sphere.obj"});
    EXPECT_EQ(plain.status, -1);
    EXPECT_EQ(plain.line.radius, 1.0f);
    EXPECT_EQ(plain.line.sectorCount, 36);
    EXPECT_EQ(plain.line.stackCount, 18);
    EXPECT_TRUE(plain.line.smoothShading);
    EXPECT_EQ(plain.line.upAxis, 2);
    EXPECT_FALSE(plain.line.insideOut);
    EXPECT_EQ(plain.line.outputFile, "sphere.obj");
    EXPECT_EQ(plain.line.format, MeshCommandLine::Format::obj);

    // The "--" ends the options, so the name after it may start with a dash. Its capital extension
    // checks that the format is chosen without regard to case.
    const Answer all = answer({"--radius", "0.25", "--sectors", "5", "--stacks", "3", "--faceted",
                               "--up", "x", "--inside-out", "--", "-mesh.PLY"});
    EXPECT_EQ(all.status, -1) << all.errors;
    // 0.25 is a power of two and has an exact float, so plain equality holds here.
    EXPECT_EQ(all.line.radius, 0.25f);
    EXPECT_EQ(all.line.sectorCount, 5);
    EXPECT_EQ(all.line.stackCount, 3);
    EXPECT_FALSE(all.line.smoothShading);
    EXPECT_EQ(all.line.upAxis, 1);
    EXPECT_TRUE(all.line.insideOut);
    EXPECT_EQ(all.line.outputFile, "-mesh.PLY");
    EXPECT_EQ(all.line.format, MeshCommandLine::Format::ply);

    // The axes are numbered x = 1, y = 2, z = 3, and either case of the letter is accepted.
    for (const char* axis : {"z", "Z"}) {
        EXPECT_EQ(answer({"--up", axis, "a.obj"}).line.upAxis, 3) << axis;
    }
    // The smallest normal float, and a radius with a hexadecimal exponent.
    EXPECT_EQ(answer({"--radius", "1.17549435e-38", "a.obj"}).status, -1);
    // 0x1p-3 is 1 times 2 to the power -3, which is 0.125 exactly.
    EXPECT_EQ(answer({"--radius", "0x1p-3", "a.obj"}).line.radius, 0.125f);

    std::ostringstream out;
    std::ostringstream errors;
    // Help is answered even though an unknown option follows it: status 0, the usage on standard
    // output and nothing on standard error.
    EXPECT_EQ(answerMeshCommandLine(answer({"a.obj", "--help", "--bogus"}).line, out, errors), 0);
    EXPECT_EQ(out.str().rfind("usage: spheremesh [--radius R]", 0), 0u);
    EXPECT_EQ(errors.str(), "");
}

// A folder of the test's own under the test temporary folder.
class ScratchFolder {
public:
    // The suite and test names in the path keep tests apart when they run at once in separate
    // processes; `name` tells apart several folders of one test. It has to be constructed inside a
    // running test, since current_test_info() is null elsewhere.
    explicit ScratchFolder(const std::string& name) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        path =
            fs::path(testing::TempDir()) / (std::string("spheremesh_") + test->test_suite_name() +
                                            "_" + test->name() + "_" + name);
        // Clears what an interrupted earlier run may have left, so that names() starts from an
        // empty folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A copy would delete the folder while the original still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    // The names in the folder, sorted: what a writer left there.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            found.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no set order, so they are sorted to compare with a
        // fixed list.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path path;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so an empty result does not prove that the file exists.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on. An existing file is emptied first.
    std::ofstream(path, std::ios::binary) << content;
}

// The folder listing expected after a write, good or failed: a temporary file left behind would
// show up as a second name.
const std::vector<std::string> kJustMesh = {"mesh.obj"};

TEST(WholeFile, ReplacesAnOldFileOnlyOnceTheNewOneIsComplete) {
    const ScratchFolder folder("replace");
    const std::string path = folder.file("mesh.obj");
    writeFile(path, "the old mesh\n");

    // Pieces smaller and larger than the writer's buffer, as the writers hand on.
    const std::string small = "a line of text\n";
    const std::string large(300000, 'x');
    std::string failure;
    const bool written = writeWholeFile(
        path,
        [&](std::ostream& out) {
            // Runs while the writing is under way, so the old content must still be found under
            // the final name.
            EXPECT_EQ(contentOf(path), "the old mesh\n") << "replaced before it was complete";
            out << small;
            out.write(large.data(), static_cast<std::streamsize>(large.size()));
            out << small;
        },
        &failure);
    EXPECT_TRUE(written) << failure;
    // 15 + 300000 + 15 = 300030 bytes in the order they were written: a piece lost or swapped
    // around the large one would show.
    EXPECT_EQ(contentOf(path), small + large + small);
    EXPECT_EQ(folder.names(), kJustMesh);
}

TEST(WholeFile, AFailedWriteLeavesTheOldFileWholeAndNoNewFile) {
    const ScratchFolder folder("fail");
    const std::string path = folder.file("mesh.obj");
    writeFile(path, "the old mesh\n");
    const std::string part(100000, 'n');

    std::string failure;
    EXPECT_FALSE(writeWholeFile(
        path,
        [&](std::ostream& out) {
            out << part;
            // Marks the stream as failed after 100000 bytes have been handed on, without any
            // system call failing. writeWholeFile has to notice this from the stream's state, and
            // its message then carries no system reason in brackets.
            out.setstate(std::ios::badbit);
        },
        &failure));
    EXPECT_EQ(failure, "writing failed");
    EXPECT_EQ(contentOf(path), "the old mesh\n");
    EXPECT_EQ(folder.names(), kJustMesh);

    // An exception from the writing goes on to the caller, and cleans up too.
    EXPECT_THROW(writeWholeFile(
                     path,
                     [&](std::ostream& out) {
                         out << part;
                         // Thrown with output already handed on, so the cleanup has to happen
                         // while the exception passes through writeWholeFile.
                         throw std::runtime_error("out of memory, say");
                     },
                     &failure),
                 std::runtime_error);
    EXPECT_EQ(contentOf(path), "the old mesh\n");
    EXPECT_EQ(folder.names(), kJustMesh);
}

// Builds the options directly, without the parser, so the other fields keep their defaults. The
// format does not follow from the name here: a .ply path needs `ply` set as well.
MeshCommandLine runLine(const std::string& path, bool ply = false) {
    MeshCommandLine line;
    line.outputFile = path;
    line.format = ply ? MeshCommandLine::Format::ply : MeshCommandLine::Format::obj;
    return line;
}

TEST(SphereMeshRun, WritesTheMeshItNamesOverAnOldFile) {
    const ScratchFolder folder("run");
    const std::string path = folder.file("mesh.obj");
    writeFile(path, "the old mesh\n");
    MeshCommandLine line = runLine(path);
    line.sectorCount = 8;
    line.stackCount = 4;
    line.smoothShading = false;
    line.insideOut = true;
    line.upAxis = 3;
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(writeSphereMesh(line, out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    // 2 x 8 x 7 vertices faceted, 2 x 8 x 3 triangles.
    EXPECT_EQ(out.str(), "spheremesh: wrote " + quotedForTerminal(path) +
                             " (OBJ): 112 vertices, 48 triangles\n");
    // Built from the same values without going through the command line's types. The radius is the
    // default 1, and reverseNormals() is what insideOut has to amount to.
    Sphere expected(1.0f, 8, 4, false, 3);
    expected.reverseNormals();
    EXPECT_EQ(contentOf(path), objText(expected));
    EXPECT_EQ(folder.names(), kJustMesh);
}

TEST(SphereMeshRun, RefusesAFolderAndSaysWhenItCannotWrite) {
    const ScratchFolder folder("refuse");
    // The folder has a valid mesh name, so that the refusal comes from its being a folder and not
    // from its extension.
    fs::create_directory(folder.path / "meshes.obj");
    std::ostringstream out;
    std::ostringstream errors;
    const std::string inFolder = folder.file("meshes.obj");
    // Status 2, as for a bad command line: the name itself is unusable. The failed write further
    // down gives 1.
    EXPECT_EQ(writeSphereMesh(runLine(inFolder), out, errors), 2);
    EXPECT_EQ(firstLine(errors.str()),
              "spheremesh: " + quotedForTerminal(inFolder) + " is a folder; name a file, such as " +
                  quotedForTerminal((fs::path(inFolder) / "sphere.obj").string()));
    EXPECT_TRUE(fs::is_empty(folder.path / "meshes.obj"));

    const std::string nowhere = (folder.path / "missing" / "mesh.ply").string();
    // Empties the text of the first refusal, so that only the second message is read below.
    errors.str("");
    EXPECT_EQ(writeSphereMesh(runLine(nowhere, true), out, errors), 1);
    const std::string message = errors.str();
    // The system's own reason stands between the brackets and its wording differs between
    // platforms, so only the text before and after it is compared.
    const std::string start = "spheremesh: cannot write " + quotedForTerminal(nowhere) +
                              ": cannot create a new file in the folder " +
                              quotedForTerminal((folder.path / "missing").string()) + " (";
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    const std::string end = "); nothing was written\n";
    // The min keeps the subtraction from wrapping below zero. A message of 10 characters against
    // this ending of 23 gives 10 - 10 = 0, so the whole message is compared and the check fails
    // normally, where a wrapped position would make substr throw.
    EXPECT_EQ(message.substr(message.size() - std::min(end.size(), message.size())), end)
        << message;
    // One line break in all, so the system's reason must not bring one of its own.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"meshes.obj"});
}

#if !defined(_WIN32)

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when it did not exit
    std::string out, errors;
};

// Runs the real spheremesh with `arguments`; a `fileSizeLimit` above 0
// limits the size of any file it writes (ulimit -f), as a full disk would.
ProgramRun runSphereMesh(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                         rlim_t fileSizeLimit = 0) {
    // The program's two output streams go to files in the test's own folder. They are read and
    // removed before the return, so the caller's look at the folder finds only what spheremesh
    // left there.
    const std::string outFile = folder.file("stdout");
    const std::string errorFile = folder.file("stderr");
    std::vector<std::string> line = {SPHEREMESH_PATH};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(line.size() + 1);
    for (std::string& argument : line) {
        // execv wants pointers to non-const characters. These point into the strings of `line`,
        // which must not change or go away until the call.
        argv.push_back(argument.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(errors, 2);
        if (fileSizeLimit > 0) {
            // Set in the child, so the test process keeps its own limits; they stay in force
            // across execv. Writing past the limit raises SIGXFSZ, which by default kills the
            // process. An exit status can therefore only be seen if spheremesh ignores or handles
            // that signal and lets the write fail.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process; 127 is the shells' status for a
        // command not found.
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A failed fork, a failed wait or a death by signal leaves the status at -1, which no exit
    // status can equal.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = contentOf(outFile);
    run.errors = contentOf(errorFile);
    fs::remove(outFile);
    fs::remove(errorFile);
    return run;
}

TEST(SphereMeshProgram, ExitsWithTwoOnABadLineAndWritesNothing) {
    const ScratchFolder folder("bad");
    const ProgramRun run = runSphereMesh(folder, {"--up", "w", folder.file("mesh.obj")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(firstLine(run.errors), "spheremesh: --up takes x, y or z; w is not one");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST(SphereMeshProgram, WritesTheDefaultSphere) {
    const ScratchFolder folder("default");
    const std::string path = folder.file("sphere.ply");
    const ProgramRun run = runSphereMesh(folder, {path});
    EXPECT_EQ(run.status, 0) << run.errors;
    // 37 * 19 = 703 vertices and 2 * 36 * 17 = 1224 triangles. The path is expected without
    // quotes, so the temporary folder's name must be one that needs none.
    EXPECT_EQ(run.out,
              "spheremesh: wrote " + path + " (binary PLY): 703 vertices, 1224 triangles\n");
    std::ostringstream expected;
    writePly(Sphere(1.0f, 36, 18, true, 2), expected);
    EXPECT_EQ(contentOf(path), expected.str());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"sphere.ply"});
}

TEST(SphereMeshProgram, AFullDiskLeavesTheOldFileWholeAndNoHalfWrittenOne) {
    const ScratchFolder folder("full");
    // Both formats are tried, since text and binary output come from different writers.
    for (const char* name : {"mesh.obj", "mesh.ply"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        writeFile(path, "the old mesh\n");
        // The default sphere's files are 20 to 110 KiB; 16 KiB fit.
        const ProgramRun run = runSphereMesh(folder, {path}, 16384);
        EXPECT_EQ(run.status, 1);
        // "File too large" is the system's text for EFBIG, the error of a write past the size
        // limit.
        EXPECT_EQ(run.errors, "spheremesh: cannot write " + path +
                                  ": writing failed (File too large); the file of that name is "
                                  "as it was\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(contentOf(path), "the old mesh\n");
        EXPECT_EQ(folder.names().size(), 1u);
        // Empties the folder for the next name; otherwise the count of one file above would fail
        // on the second round.
        fs::remove(path);
    }
}

#endif

}  // namespace
