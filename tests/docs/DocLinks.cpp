/*
 * Checks a Markdown page's links against the files on disk and returns the failures as lines of
 * text. The page is split into lines with its fenced code blanked, targets are collected from what
 * remains, and each is judged against the page's folder and the top of the tree. Headings pass
 * through the same fence handling to become anchors. Those lists sit in a map that lives for one
 * brokenLinks call, so a page linked repeatedly is parsed once.
 */
#include "DocLinks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Pages are read in binary, so CRLF files leave a carriage return here. The dot in the
        // patterns below does not match one, so lines that kept it could fail to match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The page's lines, with fenced code blocks emptied, so that neither their
// links nor their headings count.
std::vector<std::string> proseLines(const std::string& markdown) {
    static const std::regex fence(R"(^ {0,3}(`{3,}|~{3,}).*)");
    std::vector<std::string> lines = linesOf(markdown);
    std::string open;  // the fence that opened the block, if inside one
    for (std::string& line : lines) {
        std::smatch found;
        const bool isFence = std::regex_match(line, found, fence);
        if (open.empty() && isFence) {
            open = found[1].str();
            line.clear();
        } else if (!open.empty()) {
            // A block ends at a fence of the same character, at least as long as the opener, with
            // no other text on the line. Inside a tilde block, a line of backticks is therefore
            // still code.
            if (isFence && found[1].str()[0] == open[0] && found[1].str().size() >= open.size() &&
                line.find_first_not_of(" `~") == std::string::npos) {
                open.clear();
            }
            // Blanked and not removed, because linksOf derives line numbers from positions in this
            // list.
            line.clear();
        }
    }
    return lines;
}

// The line without its code spans: a run of backticks up to the next run of
// the same length.
std::string withoutCodeSpans(const std::string& line) {
    std::string kept;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != '`') {
            kept += line[at++];
            continue;
        }
        const std::size_t runEnd = line.find_first_not_of('`', at);
        const std::string run =
            line.substr(at, runEnd == std::string::npos ? std::string::npos : runEnd - at);
        // The search is for the whole opening run, so in a span opened by two backticks a single
        // one inside is passed over.
        std::size_t close = line.find(run, at + run.size());
        while (close != std::string::npos && close + run.size() < line.size() &&
               line[close + run.size()] == '`') {
            close = line.find(run, close + run.size() + 1);
        }
        if (close == std::string::npos) {
            kept += run;  // no closing run: plain backticks
            at += run.size();
        } else {
            at = close + run.size();
        }
    }
    return kept;
}

// The target of an inline link whose "(" is at `open`: up to the matching
// ")", without angle brackets or a title.
std::string inlineTarget(const std::string& line, std::size_t open) {
    // Counting depth lets a target hold balanced parentheses: in (f(1).md) it goes 1, 2, 1, 0 and
    // the result is f(1).md. If it never returns to 0, the rest of the line is taken.
    int depth = 0;
    std::size_t end = open;
    for (; end < line.size(); ++end) {
        if (line[end] == '(') {
            ++depth;
        } else if (line[end] == ')' && --depth == 0) {
            break;
        }
    }
    std::string inside = line.substr(open + 1, end - open - 1);
    inside.erase(0, inside.find_first_not_of(' '));
    if (!inside.empty() && inside[0] == '<') {
        return inside.substr(1, inside.find('>') - 1);
    }
    // A title follows the target after a space, so this cut drops it. Targets with spaces need the
    // angle brackets handled above.
    return inside.substr(0, inside.find(' '));
}

std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // a%20b becomes "a b"; a percent sign without two hex digits after it stays as written.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool namesScheme(const std::string& target) {
    static const std::regex scheme(R"(^[A-Za-z][A-Za-z0-9+.-]*:.*)");
    return std::regex_match(target, scheme) || target.rfind("//", 0) == 0;
}

std::string readFile(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without reaching end of file, so ok becomes false; an empty
    // file still gives true.
    ok = static_cast<bool>(in) || in.eof();
    return text;
}

// What is wrong with one link of `page`, or nothing.
std::string problemOf(const fs::path& root, const fs::path& page, const std::string& target,
                      std::map<fs::path, std::vector<std::string>>& anchorsByPage) {
    if (target.empty()) {
        return "empty target";
    }
    // Tested before the leading slash, because //host/page names another site and is not a path
    // from the top.
    if (namesScheme(target)) {
        return "";
    }
    if (target[0] == '/') {
        return "a path from the top of the site; write it relative to the page";
    }
    // Split before decoding, so that %23 in a file name becomes part of the name and does not
    // start an anchor.
    const std::size_t hash = target.find('#');
    const std::string path = percentDecoded(target.substr(0, hash));
    const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
    // An anchor alone, as in #local, refers to the page itself. Normalizing folds the ".." steps
    // away, which the tree test needs, and gives different spellings of one path the same map key.
    const fs::path resolved =
        path.empty() ? page : (page.parent_path() / fs::path(path)).lexically_normal();
    const fs::path inTree = resolved.lexically_relative(root);
    // Relative to the root, a path outside it starts with "..". This precedes the existence test,
    // so a file that exists outside the tree is still reported.
    if (inTree.empty() || *inTree.begin() == "..") {
        return "leads out of the tree";
    }
    std::error_code error;
    if (!fs::exists(resolved, error)) {
        return "no file or folder " + inTree.generic_string();
    }
    if (anchor.empty() || resolved.extension() != ".md") {
        return "";
    }
    auto anchors = anchorsByPage.find(resolved);
    if (anchors == anchorsByPage.end()) {
        bool ok = false;
        const std::string text = readFile(resolved, ok);
        // A page that cannot be read gets an empty list, so an anchor into it is reported as
        // missing.
        anchors = anchorsByPage.emplace(resolved, headingAnchors(ok ? text : "")).first;
    }
    if (std::find(anchors->second.begin(), anchors->second.end(), anchor) ==
        anchors->second.end()) {
        return "no heading with anchor #" + anchor + " in " + inTree.generic_string();
    }
    return "";
}

}  // namespace

std::vector<DocLink> linksOf(const std::string& markdown) {
    static const std::regex definition(R"(^ {0,3}\[[^\]]+\]:\s*<?([^\s>]*)>?.*)");
    std::vector<DocLink> links;
    const std::vector<std::string> lines = proseLines(markdown);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string line = withoutCodeSpans(lines[n]);
        const int number = static_cast<int>(n) + 1;
        std::smatch found;
        if (std::regex_match(line, found, definition)) {
            links.push_back({number, found[1].str()});
            continue;
        }
        // Looking for the middle of a link finds both targets of a picture inside a link:
        // [![alt](a.png)](b.md) gives a.png, then b.md.
        for (std::size_t at = line.find("]("); at != std::string::npos;
             at = line.find("](", at + 2)) {
            links.push_back({number, inlineTarget(line, at + 1)});
        }
    }
    return links;
}

std::string anchorOf(const std::string& heading) {
    // Links in a heading count by their text.
    static const std::regex link(R"(!?\[([^\]]*)\]\([^)]*\))");
    const std::string text = std::regex_replace(heading, link, "$1");
    // Punctuation outside ASCII that headings here may hold; other bytes
    // above ASCII are taken as parts of letters and kept.
    static const char* const dropped[] = {"\u00d7", "\u2013", "\u2014", "\u2192",
                                          "\u2019", "\u201c", "\u201d", "\u2026"};
    std::string anchor;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t skip = 0;
            for (const char* mark : dropped) {
                // A mark takes several bytes, so it is compared and skipped as a whole; bytes of
                // other characters are copied one at a time, unchanged.
                if (text.compare(i, std::char_traits<char>::length(mark), mark) == 0) {
                    skip = std::char_traits<char>::length(mark);
                }
            }
            if (skip == 0) {
                anchor += text[i];
            }
            i += skip == 0 ? 1 : skip;
            continue;
        }
        if (std::isalnum(c) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(c));
        } else if (c == ' ') {
            anchor += '-';
        }
        ++i;
    }
    return anchor;
}

std::vector<std::string> headingAnchors(const std::string& markdown) {
    // The lazy group leaves a closing run of # outside the capture, provided a space or tab
    // precedes it: "## Setup ##" gives "Setup".
    static const std::regex heading(R"(^ {0,3}#{1,6}[ \t]+(.*?)[ \t]*(?:[ \t]#+[ \t]*)?$)");
    std::vector<std::string> anchors;
    std::map<std::string, int> seen;
    for (const std::string& line : proseLines(markdown)) {
        std::smatch found;
        if (!std::regex_match(line, found, heading)) {
            continue;
        }
        const std::string anchor = anchorOf(found[1].str());
        // A new key starts at 0 and the count before the increment picks the suffix, so a second
        // "setup" becomes "setup-1".
        const int repeats = seen[anchor]++;
        anchors.push_back(repeats == 0 ? anchor : anchor + "-" + std::to_string(repeats));
    }
    return anchors;
}

std::vector<std::string> brokenLinks(const fs::path& root, const fs::path& page) {
    // problemOf relates paths by their text alone, so both must be absolute and normal before they
    // reach it.
    const fs::path top = fs::absolute(root).lexically_normal();
    const fs::path file = fs::absolute(page).lexically_normal();
    const std::string name = file.lexically_relative(top).generic_string();
    bool ok = false;
    const std::string text = readFile(file, ok);
    // Reported as a problem, since an empty result would mean that the links resolve.
    if (!ok) {
        return {name + ": cannot be read"};
    }
    std::map<fs::path, std::vector<std::string>> anchorsByPage;
    std::vector<std::string> problems;
    for (const DocLink& link : linksOf(text)) {
        const std::string problem = problemOf(top, file, link.target, anchorsByPage);
        if (!problem.empty()) {
            problems.push_back(name + ":" + std::to_string(link.line) + ": link '" + link.target +
                               "': " + problem);
        }
    }
    return problems;
}
