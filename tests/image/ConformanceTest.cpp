/*
 * Runs the bitmap reader over a directory of sample files and compares each result with a
 * tab-separated table. The table becomes rows of strings, which one test first matches against the
 * files on disk in both directions and then replays, one load per row. The other test leaves the
 * table aside: it overwrites four pixel bytes in a scratch copy and expects the load to differ
 * from the original's in those bytes alone. BMPSUITE_DIR must be defined as a string literal when
 * this is compiled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Bmp.h"
#include "BmpBytes.h"
#include "ScratchFile.h"
#include "Sha256.h"

// The public bitmap test suite in tests/data/bmpsuite, with the verdict the
// reader must reach on each file.

namespace {

// Numbers stay text and are compared with std::to_string output, so the table must hold plain
// decimals: "64" matches, "064" does not.
struct Expectation {
    std::string file;
    std::string verdict;  // ACCEPT, REFUSE or MALFORMED
    // Compared for REFUSE rows only.
    std::string message;
    std::string width;
    std::string height;
    std::string bitCount;
    std::string dataSize;
    // An empty hash, here or in the next field, skips that comparison.
    std::string pixelsHash;
    std::string pixelsRgbHash;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    // getline yields no field after a final tab: "a\tb\t" gives two. Adding the empty third keeps
    // a row whose last column is blank at its full count.
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

std::vector<Expectation> readExpectations(const std::string& path) {
    std::vector<Expectation> table;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> fields = splitTabs(line);
        // A blank line has no fields and fails here too. The failure is recorded and reading goes
        // on with the next row.
        if (fields.size() < 9) {
            ADD_FAILURE() << "short line in " << path << ": " << line;
            continue;
        }
        // Filled by position, so the columns must keep the order of the struct's members.
        table.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                         fields[6], fields[7], fields[8]});
    }
    return table;
}

TEST(BmpConformance, SuiteFilesGetTheirVerdicts) {
    const std::string suite = BMPSUITE_DIR;
    const std::string index = suite + "/expected.tsv";
    ASSERT_TRUE(std::ifstream(index).good()) << "no bitmap test suite at " << suite;
    const std::vector<Expectation> table = readExpectations(index);
    ASSERT_FALSE(table.empty()) << index << " lists no files";

    // A row without its file would pass as MALFORMED; a file without a row
    // would never be read.
    std::set<std::string> listed;
    for (const Expectation& expected : table) {
        listed.insert(expected.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(suite + "/" + expected.file))
            << expected.file << " is listed but missing";
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
        if (entry.path().extension() == ".bmp") {
            // Forward slashes on every platform, to match names written like "g/rgb32bf.bmp".
            const std::string file = entry.path().lexically_relative(suite).generic_string();
            EXPECT_EQ(listed.count(file), 1U) << file << " has no row in " << index;
        }
    }
    for (const Expectation& expected : table) {
        SCOPED_TRACE(expected.file + " (" + expected.verdict + ")");
        // A new object for each row, so nothing carries over from the previous load.
        Bmp image;
        const bool loaded = image.load((suite + "/" + expected.file).c_str());
        if (expected.verdict == "ACCEPT") {
            if (!loaded) {
                ADD_FAILURE() << "refused: " << image.lastError;
                // Moves on instead of asserting, so one bad file does not hide the rows after it.
                continue;
            }
            EXPECT_EQ(image.lastError, "No error.");
            EXPECT_EQ(std::to_string(image.width), expected.width);
            EXPECT_EQ(std::to_string(image.height), expected.height);
            EXPECT_EQ(std::to_string(image.bitCount), expected.bitCount);
            EXPECT_EQ(std::to_string(image.dataSize), expected.dataSize);
            // Keeps the hashes below from reading past the buffers. pixels may be longer than
            // dataSize, which is why only its first dataSize bytes are hashed; pixelsRgb must
            // match exactly.
            if (image.pixels.size() < static_cast<std::size_t>(image.dataSize) ||
                image.pixelsRgb.size() != static_cast<std::size_t>(image.dataSize)) {
                ADD_FAILURE() << "buffers shorter than dataSize";
                continue;
            }
            if (!expected.pixelsHash.empty()) {
                EXPECT_EQ(sha256Hex(image.pixels.data(), static_cast<std::size_t>(image.dataSize)),
                          expected.pixelsHash);
            }
            if (!expected.pixelsRgbHash.empty()) {
                EXPECT_EQ(sha256Hex(image.pixelsRgb.data(), image.pixelsRgb.size()),
                          expected.pixelsRgbHash);
            }
        } else if (expected.verdict == "REFUSE") {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(image.lastError, expected.message);
        } else {
            // A misspelt verdict also lands here and fails.
            EXPECT_EQ(expected.verdict, "MALFORMED");
            EXPECT_FALSE(loaded);
            EXPECT_NE(image.lastError, "No error.");
            EXPECT_TRUE(image.pixels.empty());
        }
    }
}

// Bit-field files with a 40-byte header have three masks; the word behind
// them, at bytes 66 to 69, is their first stored pixels. Pixels of many set
// bits there change those pixels and nothing else.
TEST(BmpConformance, BitFieldFilesTakeAnyFirstPixels) {
    for (const char* name : {"g/rgb32bf.bmp", "g/rgb16-565.bmp"}) {
        SCOPED_TRACE(name);
        const std::string original = std::string(BMPSUITE_DIR) + "/" + name;
        std::ifstream in(original, std::ios::binary);
        // The extra parentheses stop this from being parsed as a function declaration.
        ByteList bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Covers the reads at 10 and 14 and the write to 66 through 69; an unreadable file gives
        // no bytes and stops here.
        ASSERT_GT(bytes.size(), 70U);
        ASSERT_EQ(bytes[14], 40);  // the information header's size
        // 14 bytes of file header, 40 of information header and 12 of masks make 66.
        ASSERT_EQ(bytes[10], 66);  // the pixels begin behind the three masks
        // One pixel at 32 bits, two at 16.
        const ByteList busy = {0xFF, 0xFF, 0xFF, 0x00};
        std::copy(busy.begin(), busy.end(), bytes.begin() + 66);
        const std::string patched = scratchFilePath("conformance_", "busy_first_pixels");
        ASSERT_TRUE(writeFile(patched, bytes));

        Bmp expected;
        ASSERT_TRUE(expected.load(original.c_str())) << expected.lastError;
        Bmp image;
        const bool loaded = image.load(patched.c_str());
        // Removed before the assertion, which would otherwise leave the file behind on failure.
        std::remove(patched.c_str());
        ASSERT_TRUE(loaded) << image.lastError;
        // Bottom-up: the first stored row is the last one of the image.
        const std::size_t lastRow = static_cast<std::size_t>(expected.dataSize) -
                                    static_cast<std::size_t>(expected.dataSize / expected.height);
        // With a dataSize of 64 and a height of 4, a row is 16 bytes and the last one starts at
        // 48.
        std::copy(busy.begin(), busy.end(), expected.pixels.begin() + lastRow);
        EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.begin() + image.dataSize,
                               expected.pixels.begin(),
                               expected.pixels.begin() + expected.dataSize));
    }
}

}  // namespace
