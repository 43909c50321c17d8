// Checks that every relative link of README.md and of each page in docs/
// resolves: the file or folder exists in the tree, and a #anchor names a
// heading of the Markdown page it points into. Prints each broken link with
// its page and line, and fails when there is one.
//
// Usage: check_doc_links ROOT     (the top of the source tree)

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "DocLinks.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check_doc_links ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    // A wrong root must not pass as a tree without links.
    if (!fs::is_regular_file(root / "README.md", error) ||
        !fs::is_directory(root / "docs", error)) {
        std::cerr << "check_doc_links: " << root.string() << " has no README.md and docs/\n";
        return 2;
    }
    std::vector<fs::path> pages = {root / "README.md"};
    std::vector<fs::path> docs;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "docs", error)) {
        if (entry.path().extension() == ".md") {
            docs.push_back(entry.path());
        }
    }
    std::sort(docs.begin(), docs.end());
    pages.insert(pages.end(), docs.begin(), docs.end());

    std::vector<std::string> problems;
    for (const fs::path& page : pages) {
        const std::vector<std::string> found = brokenLinks(root, page);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    for (const std::string& problem : problems) {
        std::cout << problem << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " broken link(s); fix the link or the heading it names\n";
        return 1;
    }
    std::cout << "every relative link of README.md and docs/*.md resolves\n";
    return 0;
}
