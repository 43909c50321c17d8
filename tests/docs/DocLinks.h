#pragma once

// DocLinks: the relative links of the Markdown pages, and whether they resolve.
//
// Does: finds inline links and pictures, [text](target) and ![alt](target),
// and reference definitions, [name]: target, outside code spans and fenced
// code; gives each heading the anchor that the page's viewer links to (lower
// case; letters, digits, spaces, hyphens and underscores kept, the spaces as
// hyphens; a repeated anchor gains -1, -2, ...). A relative link resolves when
// the file or folder it names exists inside the tree and its anchor, if any,
// is a heading's anchor of the Markdown page it names.
// Does not: follow links that name a scheme (https:, mailto:), check anchors
// into files that are not Markdown, or read HTML tags.

#include <filesystem>
#include <string>
#include <vector>

struct DocLink {
    int line;            // 1 for the page's first line
    std::string target;  // as written, without a title or angle brackets
};

std::vector<DocLink> linksOf(const std::string& markdown);

// The anchor of one heading's text ("Quick start" gives "quick-start").
std::string anchorOf(const std::string& heading);

// The anchors of every heading of a page, in order, repeats numbered.
std::vector<std::string> headingAnchors(const std::string& markdown);

// One line for each link of `page` that does not resolve, as
// "PAGE:LINE: link 'TARGET': what is wrong", with PAGE relative to `root`,
// the top of the tree that no link may leave.
std::vector<std::string> brokenLinks(const std::filesystem::path& root,
                                     const std::filesystem::path& page);
