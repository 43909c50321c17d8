/*
 * Checks the committed image's decoding, the escaping of text for a terminal, and the lines
 * printed when a texture is or is not made. The tests that need files run in a scratch folder
 * which is also the current directory, so relative names resolve there and the expected lines are
 * built from the same path. The last test passes in functions that play the texture maker, so it
 * chooses the outcome and the failure reason itself and looks only at what is printed around them.
 */
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Bmp.h"
#include "BmpBytes.h"
#include "EarthImage.h"

namespace {

namespace fs = std::filesystem;

// The image the viewer wears, as committed: 24-bit, 2048 x 1024, bottom-up.
TEST(EarthImage, CommittedFileLoads) {
    const std::string path = std::string(UVSPHERE_DATA_DIR) + "/" + kEarthImageFile;
    Bmp image;
    ASSERT_TRUE(image.load(path.c_str())) << path << ": " << image.lastError;
    EXPECT_EQ(image.width, 2048);
    EXPECT_EQ(image.height, 1024);
    EXPECT_EQ(image.bitCount, 24);
    // A row is 2048 x 3 = 6144 bytes, already a multiple of four, so it has no padding, and 6144 x
    // 1024 gives 6291456.
    EXPECT_EQ(image.dataSize, 6291456);
    // Fatal on a mismatch, because the loop below takes its bound from this size and indexes both
    // buffers with it. The size is a multiple of three, so at + 2 stays inside.
    ASSERT_EQ(image.pixelsRgb.size(), 6291456U);
    // BMP stores blue first. Matching pixels are counted and compared once, so a wrong decoding
    // gives one failure with a number instead of two million.
    std::size_t exchanged = 0;
    for (std::size_t at = 0; at < image.pixelsRgb.size(); at += 3) {
        exchanged += image.pixelsRgb[at] == image.pixels[at + 2] &&
                     image.pixelsRgb[at + 1] == image.pixels[at + 1] &&
                     image.pixelsRgb[at + 2] == image.pixels[at];
    }
    EXPECT_EQ(exchanged, 2048U * 1024U) << "pixels whose red and blue were exchanged";
}

// Quoting starts when a byte needs it: a space, a quote, a control or broken UTF-8. A backslash
// alone does not, so the Windows path stays bare, but inside quotes it is doubled to keep the
// escapes unambiguous. The empty text becomes a pair of quotes, since otherwise nothing would be
// seen.
TEST(QuotedForTerminal, LeavesPlainNamesAndEscapesWhatCouldDriveTheTerminal) {
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // written in one piece, the d and e of "del" would become part of \x07.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"/tmp/viewer-test-Ab12/earth2048.bmp", "/tmp/viewer-test-Ab12/earth2048.bmp"},
        {"Érde-地球.bmp", "Érde-地球.bmp"},  // UTF-8 letters are shown as they are
        {"C:\\Users\\learner\\earth.bmp", "C:\\Users\\learner\\earth.bmp"},  // Windows paths
        {"my earth.bmp", "\"my earth.bmp\""},
        {"it's", "\"it's\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak\ttab\rreturn", "\"line\\nbreak\\ttab\\rreturn\""},
        {"\x1b[31mred\x1b[0m", "\"\\x1b[31mred\\x1b[0m\""},
        {"bell\x07"
         "del\x7f",
         "\"bell\\x07del\\x7f\""},
        {"c1-csi\xc2\x9b"
         "2J",
         "\"c1-csi\\xc2\\x9b2J\""},  // U+009B, a control in UTF-8 too
        {"raw-csi\x9b"
         "2J",
         "\"raw-csi\\x9b2J\""},  // no UTF-8 at all
        // Direction controls and line or paragraph separators would turn or
        // break the shown name: U+202E, U+2067, U+200F, U+061C, U+2028.
        {"photo\u202egnp.bmp", "\"photo\\xe2\\x80\\xaegnp.bmp\""},
        {"a\u2067b\u200fc\u061cd", "\"a\\xe2\\x81\\xa7b\\xe2\\x80\\x8fc\\xd8\\x9cd\""},
        {"line\u2028separator", "\"line\\xe2\\x80\\xa8separator\""},
        {"dash\u2014per-mille\u2030", "dash\u2014per-mille\u2030"},  // their neighbours are plain
        {"overlong\xc0\xaf", "\"overlong\\xc0\\xaf\""},
        {"cut\xe2\x82", "\"cut\\xe2\\x82\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedForTerminal(c.text), c.shown);
    }
}

// A scratch folder of the test's own, left as the current directory for the
// relative names, and the working directory given back afterwards.
class ImageLinesTest : public ::testing::Test {
protected:
    // The process number in the folder name keeps test processes that run at the same time out of
    // each other's files.
    void SetUp() override {
        previous = fs::current_path();
        folder = fs::path(::testing::TempDir()) /
                 ("image-lines-" + std::to_string(static_cast<long>(::getpid())));
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    void TearDown() override {
        // The folder is left before it is removed: Windows refuses to delete a current directory,
        // and elsewhere the next test would start in one that no longer exists. The error_code
        // overload keeps a failed removal from throwing.
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A failed assertion here returns from this helper only; the calling test records the failure
    // and goes on.
    static void write(const std::string& name, const ByteList& bytes) {
        ASSERT_TRUE(writeFile(name, bytes)) << name;
    }
    // Asks the system on each call, so the result follows a test that moves into a subfolder.
    std::string here() const { return fs::current_path().string(); }

    fs::path previous;
    fs::path folder;
};

// The reader's reason is an invented sentence, which shows that it is passed on unchanged. What
// follows it, the system's reason and the hint, has to come from looking at the file on disk.
TEST_F(ImageLinesTest, NoTextureLineGivesTheSystemsReasonAndAHint) {
    // A few opening bytes are enough to bring out the hint; neither of these is a whole picture.
    write("photo.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13});
    write("photo.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'});
    write("short.bmp", {'B', 'M', 1, 2});
    fs::create_directory("pictures.bmp");
    const std::string reason = "The reader's reason.";
    struct Case {
        std::string file;
        std::string rest;  // after "spheretest: no earth texture: "
    };
    // An absolute name gets no "in" part, as it already says where the file is. For none/x.bmp the
    // hint names the missing folder, not the missing file.
    std::vector<Case> cases = {
        {"earth2048.bmp", "earth2048.bmp in " + here() + ": " + reason +
                              " (No such file or directory); hint: " + here() +
                              " has no file earth2048.bmp; name an image: spheretest IMAGE"},
        {"none/x.bmp", "none/x.bmp in " + here() + ": " + reason +
                           " (No such file or directory); hint: there is no folder " +
                           (fs::path(here()) / "none").string()},
        {here() + "/gone.bmp", here() + "/gone.bmp: " + reason +
                                   " (No such file or directory); hint: " + here() +
                                   " has no file gone.bmp; name an image: spheretest IMAGE"},
        {"pictures.bmp", "pictures.bmp in " + here() + ": " + reason + " (Is a directory)"},
        {"photo.png", "photo.png in " + here() + ": " + reason +
                          "; hint: this is a PNG file, not a BMP: convert it, e.g. convert "
                          "in.png out.bmp"},
        {"photo.jpg", "photo.jpg in " + here() + ": " + reason +
                          "; hint: this is a JPEG file, not a BMP: convert it, e.g. convert "
                          "in.jpg out.bmp"},
        // A file that opens: only the reader's reason.
        {"short.bmp", "short.bmp in " + here() + ": " + reason},
    };
#if !defined(_WIN32)  // symbolic links need privileges there
    // The link names itself, so opening it never reaches a file and the system gives up.
    fs::create_symlink("loop.bmp", "loop.bmp");
    cases.push_back({"loop.bmp", "loop.bmp in " + here() + ": " + reason +
                                     " (Too many levels of symbolic links)"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream errors;
        printNoTextureLine(errors, "spheretest", c.file, reason);
        EXPECT_EQ(errors.str(), "spheretest: no earth texture: " + c.rest + "\n");
    }
}

TEST_F(ImageLinesTest, NoTextureLineUnreadableFileSaysPermissionDenied) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows keeps no read permission bit: every file here can be read";
#else
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file: no permission to be denied";
    }
#endif
    write("locked.bmp", {'B', 'M'});
    // Takes the owner's permissions away too. TearDown can still delete the file, since on POSIX
    // that depends on the folder's permissions.
    fs::permissions("locked.bmp", fs::perms::none);
    std::ostringstream errors;
    printNoTextureLine(errors, "spheretest", "locked.bmp", "R.");
    EXPECT_EQ(errors.str(), "spheretest: no earth texture: locked.bmp in " + here() +
                                ": R. (Permission denied)\n");
}

// A working directory named to break the line and recolour the terminal
// reaches the line escaped, in quotes.
TEST_F(ImageLinesTest, NoTextureLineEscapesTheWorkingDirectory) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows folder names cannot hold control characters";
#endif
    const std::string name = "odd\n\x1b[31mfolder";
    fs::create_directory(name);
    // From here on here() gives the odd folder. It lies inside the scratch folder, so TearDown
    // removes it as well.
    fs::current_path(name);
    std::ostringstream errors;
    printNoTextureLine(errors, "spheretest", "photo.png", "R.");
    const std::string shown = quotedForTerminal(here());
    // Pins the escaped path to a literal first. Without this, the next check would only compare
    // quotedForTerminal with itself.
    EXPECT_EQ(shown, "\"" + (folder / "odd\\n\\x1b[31mfolder").string() + "\"");
    EXPECT_EQ(errors.str(), "spheretest: no earth texture: photo.png in " + shown +
                                ": R. (No such file or directory); hint: " + shown +
                                " has no file photo.png; name an image: spheretest IMAGE\n");
}

// Stand-ins for a texture maker, of createTexture's form.
unsigned int makerThatRefuses(const char* /*fileName*/, std::ostream& /*report*/,
                              std::string* failureReason) {
    *failureReason = "Magic ID is invalid.";
    // OpenGL never gives a texture the name 0, so it can stand for failure.
    return 0;
}
unsigned int makerThatReports(const char* fileName, std::ostream& report,
                              std::string* /*failureReason*/) {
    report << "REPORT OF " << fileName << "\n";
    return 7;
}

TEST_F(ImageLinesTest, TheTexturesLinesNameTheChosenFileAndNoteAnEightBitImage) {
    // Rows are filled up to a multiple of four bytes: four 8-bit pixels need no filling, while the
    // single 24-bit pixel below needs one byte after its three.
    write("grey.bmp", makeBmp(imageHeader(4, 1, 8), {1, 2, 3, 4}));
    write("colour file.bmp", makeBmp(imageHeader(1, 1, 24), {1, 2, 3, 0}));
    const std::string note =
        "spheretest: note: grey.bmp is an 8-bit image; its palette is not read, so its pixels "
        "show as grey levels (save it as a 24-bit BMP for colour)\n";
    // The refused case is named and 8-bit too, yet it expects neither the "Image File" line nor
    // the note: both belong to a texture that was made.
    const struct {
        TextureMaker make;
        std::string file;
        bool named;
        unsigned int texture;
        std::string out;
        std::string errors;
        std::string reason;
    } cases[] = {
        // The default image, not named by the user: the report alone, as ever.
        {makerThatReports, "colour file.bmp", false, 7, "REPORT OF colour file.bmp\n", "", ""},
        {makerThatReports, "colour file.bmp", true, 7,
         "Image File: \"colour file.bmp\"\nREPORT OF colour file.bmp\n", "", ""},
        {makerThatReports, "grey.bmp", true, 7, "Image File: grey.bmp\nREPORT OF grey.bmp\n", note,
         ""},
        // The reason alone, for a caller that words its own message around it.
        {makerThatRefuses, "grey.bmp", true, 0, "",
         "spheretest: no earth texture: grey.bmp in " + here() + ": Magic ID is invalid.\n",
         "Magic ID is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + (c.named ? ", named" : ""));
        std::ostringstream out;
        std::ostringstream errors;
        // Starts with old text on purpose. makerThatReports never touches the reason, so the empty
        // string expected after a success shows that makeEarthTexture clears it.
        std::string reason = "left from before";
        EXPECT_EQ(makeEarthTexture(c.make, c.file, c.named, "spheretest", out, errors, &reason),
                  c.texture);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(errors.str(), c.errors);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
