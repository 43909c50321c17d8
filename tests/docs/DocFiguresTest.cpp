/*
 * Checks the quoting of program output in documentation pages from both ends. The first tests give
 * refreshQuotedFigures small made-up figures and look at how it rewrites the page in place, or
 * refuses it with an error. The later ones call docFigures and check that its real texts can be
 * quoted and that two of them show the results they are meant to show. The made-up figures keep
 * the page tests independent of what docFigures returns.
 */
#include "DocFigures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The two differ in line count, so a body put under the wrong marker would show.
const std::vector<DocFigure> twoFigures = {
    {"alpha", "first line\nsecond line\n"},
    {"beta", "only line\n"},
};

// alpha has an old fenced body to replace, while beta has nothing between its markers and must
// gain the fence as well as the text.
TEST(RefreshQuotedFigures, ReplacesEveryBodyAndKeepsTheProseAroundIt) {
    std::string page =
        "# Title\n"
        "Some prose.\n"
        "<!-- figure: alpha -->\n"
        "```text\n"
        "stale output\n"
        "```\n"
        "<!-- end of figure -->\n"
        "Between the figures.\n"
        "<!-- figure: beta -->\n"
        "<!-- end of figure -->\n"
        "The end, without a final newline";
    std::string error;
    ASSERT_TRUE(refreshQuotedFigures(page, twoFigures, error)) << error;
    EXPECT_EQ(page,
              "# Title\n"
              "Some prose.\n"
              "<!-- figure: alpha -->\n"
              "```text\n"
              "first line\n"
              "second line\n"
              "```\n"
              "<!-- end of figure -->\n"
              "Between the figures.\n"
              "<!-- figure: beta -->\n"
              "```text\n"
              "only line\n"
              "```\n"
              "<!-- end of figure -->\n"
              "The end, without a final newline");

    // A page that is already fresh comes back byte for byte.
    const std::string fresh = page;
    ASSERT_TRUE(refreshQuotedFigures(page, twoFigures, error)) << error;
    EXPECT_EQ(page, fresh);
}

TEST(RefreshQuotedFigures, IgnoresMarkersThatDoNotStartALine) {
    // Prose that mentions the marker syntax is not a figure.
    std::string page = "Write `<!-- figure: nothing -->` to quote a figure.\n";
    // No figure is called "nothing", so treating this text as a marker would make the call fail as
    // well as change the page.
    const std::string before = page;
    std::string error;
    ASSERT_TRUE(refreshQuotedFigures(page, twoFigures, error)) << error;
    EXPECT_EQ(page, before);
}

TEST(RefreshQuotedFigures, RefusesBrokenPagesAndLeavesThemUnchanged) {
    struct Case {
        const char* what;
        std::string page;
        // A piece of text the error must contain: the figure's name when the marker could be read,
        // or "malformed" when it could not.
        std::string errorMentions;
    };
    const Case cases[] = {
        {"unknown figure", "<!-- figure: gamma -->\n<!-- end of figure -->\n", "gamma"},
        {"no end marker", "<!-- figure: alpha -->\n```text\nold\n```\n", "alpha"},
        {"next figure opens before the end",
         "<!-- figure: alpha -->\n<!-- figure: beta -->\n<!-- end of figure -->\n", "alpha"},
        {"end marker not at a line start", "<!-- figure: alpha -->\ntext <!-- end of figure -->\n",
         "alpha"},
        {"empty name", "<!-- figure:  -->\n<!-- end of figure -->\n", "malformed"},
        {"text after the marker", "<!-- figure: alpha --> more\n<!-- end of figure -->\n",
         "malformed"},
        {"marker on the last line", "prose\n<!-- figure: alpha -->", "malformed"},
        // The second figure is broken: the first must not be half applied.
        {"second figure broken",
         "<!-- figure: alpha -->\n<!-- end of figure -->\n<!-- figure: delta -->\n"
         "<!-- end of figure -->\n",
         "delta"},
    };
    for (const Case& c : cases) {
        // The function edits its argument, so each case works on a copy and c.page stays as the
        // text to compare with.
        std::string page = c.page;
        std::string error;
        // EXPECT rather than ASSERT lets the remaining cases run after one fails, and c.what tells
        // which one it was.
        EXPECT_FALSE(refreshQuotedFigures(page, twoFigures, error)) << c.what;
        EXPECT_EQ(page, c.page) << c.what;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.what << ": " << error;
    }
}

TEST(DocFigures, HaveDistinctNamesAndWholeLines) {
    const std::vector<DocFigure> figures = docFigures();
    std::set<std::string> names;
    for (const DocFigure& figure : figures) {
        EXPECT_TRUE(names.insert(figure.name).second) << "duplicate " << figure.name;
        // This has to stop the test, because back() on an empty string is undefined.
        ASSERT_FALSE(figure.text.empty()) << figure.name;
        // The closing fence must start on a line of its own, which needs the text to end with a
        // newline.
        EXPECT_EQ(figure.text.back(), '\n') << figure.name;
        // A fence inside a figure would end the quoted block early.
        EXPECT_EQ(figure.text.find("```"), std::string::npos) << figure.name;
    }
}

// Returns a reference into figures, so the caller must keep the vector alive; the tests below hold
// it in a local for that reason.
const DocFigure& figureNamed(const std::vector<DocFigure>& figures, const std::string& name) {
    for (const DocFigure& figure : figures) {
        if (figure.name == name) {
            return figure;
        }
    }
    // Static, so the reference outlives the call. Its empty text makes the caller's own checks
    // fail in the ordinary way.
    static const DocFigure none{"", ""};
    ADD_FAILURE() << "no figure " << name;
    return none;
}

TEST(DocFigures, BmpExampleComesFromARealLoad) {
    // The 2 x 2 example: stored bottom-up as blue, green / red, white with
    // two pad bytes per row; loaded top row first, then in R, G, B order.
    const std::vector<DocFigure> figures = docFigures();
    const std::string& text = figureNamed(figures, "bmp-2x2").text;
    EXPECT_EQ(text.find("load failed"), std::string::npos) << text;
    // dataSize counts pixels without padding: 2 * 2 * 3 = 12, where the stored rows of 6 + 2 bytes
    // would give 16.
    EXPECT_NE(text.find("width 2, height 2, bitCount 24, dataSize 12"), std::string::npos) << text;
    EXPECT_NE(text.find("pixels     (B, G, R)  00 00 FF FF FF FF | FF 00 00 00 FF 00\n"),
              std::string::npos)
        << text;
    // Red and blue show the swap of first and third byte; white and green read the same in either
    // order.
    EXPECT_NE(text.find("pixelsRgb  (R, G, B)  FF 00 00 FF FF FF | 00 00 FF 00 FF 00\n"),
              std::string::npos)
        << text;
}

TEST(DocFigures, InsideOutShowsThePackedCopyFollowingTheNormals) {
    // Both copies of a normal must read the same before and after the
    // reversal, or the filled and the wire drawing would disagree.
    const std::vector<DocFigure> figures = docFigures();
    const std::string& text = figureNamed(figures, "inside-out").text;
    std::vector<std::string> normals;
    std::vector<std::string> packed;
    std::size_t start = 0;
    // Walks the text line by line and collects the bracketed coordinates of the two kinds of line,
    // in order of appearance.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        const std::size_t open = line.find('(');
        if (line.find("normal of vertex") != std::string::npos && open != std::string::npos) {
            // Keeping only the part from the bracket on drops the differing labels, so the two
            // lists can be compared as strings.
            normals.push_back(line.substr(open));
        }
        if (line.find("packed entry") != std::string::npos && open != std::string::npos) {
            packed.push_back(line.substr(open));
        }
        // A last line without a newline is still read, and then ends the loop.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    // One entry before the reversal and one after. The sizes must hold before the lists are
    // indexed below.
    ASSERT_EQ(normals.size(), 2u) << text;
    ASSERT_EQ(packed.size(), 2u) << text;
    // Without this, a reversal that changed nothing would pass the two comparisons that follow.
    EXPECT_NE(normals[0], normals[1]);
    EXPECT_EQ(normals[0], packed[0]);
    EXPECT_EQ(normals[1], packed[1]);
}

}  // namespace
