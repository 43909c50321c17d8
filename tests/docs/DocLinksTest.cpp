/*
 * Exercises the link checker in two layers. The first tests pass Markdown strings straight to the
 * anchor and link functions and compare whole results. The fixture tests build a small tree in a
 * temporary folder, write a page into it and compare what brokenLinks reports with what each link
 * deserves. Each fixture test gets its own folder, which is removed afterwards, so the tests share
 * no files.
 */
#include "DocLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Hyphens are not merged: a dropped dash between two spaces leaves "--", and so does a space
// before a hyphen that is kept.
TEST(AnchorOf, KeepsLettersDigitsHyphensAndUnderscoresAndTurnsSpacesIntoHyphens) {
    const struct {
        const char* heading;
        const char* anchor;
    } cases[] = {
        {"Quick start", "quick-start"},
        {"1. Rings, sectors and vertex numbers", "1-rings-sectors-and-vertex-numbers"},
        {"`spheremodern`: frame and memory", "spheremodern-frame-and-memory"},
        {"What's in a name?", "whats-in-a-name"},
        {"See [the page](other.md) first", "see-the-page-first"},
        {"snake_case and -dashes-", "snake_case-and--dashes-"},
        {"Idle \u2014 and drag", "idle--and-drag"},
        {"2048 \u00d7 1024", "2048--1024"},
        {"Caf\u00e9", "caf\u00e9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(anchorOf(c.heading), c.anchor) << c.heading;
    }
}

TEST(HeadingAnchors, NumbersRepeatsAndSkipsWhatIsNotAHeading) {
    const std::string page =
        "# Title\n"
        "## Setup ##\n"
        "text\n"
        "```sh\n"
        "# a comment in code, not a heading\n"
        "```\n"
        "#not a heading without its space\n"
        "   ### Setup\n"
        "    # indented four: code\n"
        "## Setup\n";
    // Three headings read "Setup": one with closing marks, one indented by three spaces, one
    // plain. Their levels differ, but the numbering goes by anchor text alone, so they count as
    // repeats.
    const std::vector<std::string> expected = {"title", "setup", "setup-1", "setup-2"};
    EXPECT_EQ(headingAnchors(page), expected);
}

TEST(LinksOf, FindsEveryLinkOutsideCodeWithItsLine) {
    const std::string page =
        "A [link](a.md) and a ![picture](pics/p.png \"its title\").\n"
        "Angle brackets: [x](<with space.md>), nested: [y](f(1).md).\n"
        "Code spans are not links: `[no](no.md)` nor ``[no](`no`.md)``.\n"
        "```\n"
        "[in a fence](fence.md)\n"
        "```\n"
        "~~~text\n"
        "```\n"
        "[still in the fence](tilde.md)\n"
        "~~~\n"
        "[ref]: docs/ref.md#part\n"
        "Two on a line: [one](1.md#a)[two](#b), an empty one [e]().\n";
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "a.md"},
        {1, "pics/p.png"},
        {2, "with space.md"},
        {2, "f(1).md"},
        {11, "docs/ref.md#part"},
        {12, "1.md#a"},
        {12, "#b"},
        {12, ""},
    };
    // DocLink has no equality operator, so the links are copied into pairs, which can be compared
    // as a list.
    std::vector<std::pair<int, std::string>> found;
    for (const DocLink& link : linksOf(page)) {
        found.emplace_back(link.line, link.target);
    }
    EXPECT_EQ(found, expected);
}

// A small tree: a page of links, each of which must be broken or not.
class BrokenLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        top = freshFolder();
        ASSERT_FALSE(top.empty());
        // The tree sits one level below the folder, leaving room for outside.md: a file that
        // exists, lies outside the tree and is still removed by TearDown.
        root = top / "tree";
        fs::create_directories(root / "docs");
        write(root / "docs/guide.md", "# Guide\n## First steps\n```\n## Not a heading\n```\n");
        write(root / "docs/a b.md", "# Spaced\n");
        write(root / "docs/picture.png", "not really");
        write(top / "outside.md", "# Outside\n");
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when top may be empty and there is nothing to
        // remove.
        if (!top.empty()) {
            fs::remove_all(top);
        }
    }

    // A folder of the test's own in the temporary one, made here and nowhere
    // else (mkdtemp would do, but Windows has none); empty if none could be.
    static fs::path freshFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path folder = fs::temp_directory_path() / ("doclinks-" + std::to_string(random()));
            std::error_code error;
            // False if the name is already taken, so a folder that existed before is not adopted,
            // and TearDown does not delete it. Another random name is tried, up to 100 in all.
            if (fs::create_directory(folder, error)) {
                return folder;
            }
        }
        return {};
    }

    static void write(const fs::path& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a test reads it. The parent folder must exist already.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path top;
    fs::path root;
};

TEST_F(BrokenLinksTest, FlagsExactlyTheLinksThatDoNotResolve) {
    const struct {
        const char* target;
        bool broken;
    } cases[] = {
        {"docs/guide.md", false},
        {"docs/guide.md#first-steps", false},
        {"docs/guide.md#not-a-heading", true},  // inside a fence
        {"docs/guide.md#missing", true},
        {"docs/missing.md", true},
        {"docs/", false},
        {"docs/picture.png", false},
        {"docs/picture.png#anything", false},  // anchors only into Markdown
        {"docs/a%20b.md#spaced", false},
        {"docs/../docs/guide.md", false},
        {"#local", false},
        {"#elsewhere", true},
        {"../outside.md", true},  // exists, but out of the tree
        {"/docs/guide.md", true},
        {"", true},
        {"https://example.com/none.md", false},
        {"mailto:someone@example.com", false},
    };
    std::string page = "# Local\n";
    for (const auto& c : cases) {
        page += std::string("[link](") + c.target + ")\n";
    }
    write(root / "README.md", page);

    const std::vector<std::string> problems = brokenLinks(root, root / "README.md");
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        // Each case is on line n + 2 of the page.
        const std::string where = "README.md:" + std::to_string(n + 2) + ": ";
        const bool flagged =
            std::any_of(problems.begin(), problems.end(),
                        [&](const std::string& p) { return p.rfind(where, 0) == 0; });
        // Compared in both directions: a broken link that goes unreported fails, and so does a
        // good link that is flagged.
        EXPECT_EQ(flagged, cases[n].broken) << "'" << cases[n].target << "'";
    }
}

TEST_F(BrokenLinksTest, LinksFromASubfolderResolveFromThatFolder) {
    write(root / "docs/index.md",
          "[up](../README.md) [beside](guide.md#guide) [wrong](docs/guide.md)\n");
    // Must exist before the check, or the "../README.md" link would be reported as well.
    write(root / "README.md", "# Readme\n");
    const std::vector<std::string> problems = brokenLinks(root, root / "docs/index.md");
    // Stops the test here if the count is wrong, so that problems[0] is not read from an empty
    // list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "docs/index.md:1: link 'docs/guide.md': no file or folder docs/docs/guide.md");
}

}  // namespace
