// Writes the mesh pictures of the how-it-works page and refreshes the
// program output that the pages quote, so the documentation always shows
// what the code really builds.
//
// Usage: spherediagram DIRECTORY
//   writes DIRECTORY/smooth-mesh.svg and DIRECTORY/faceted-mesh.svg, and
//   refreshes the quoted figures in every DIRECTORY/*.md page that has any
//   (pages without a figure are not touched).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "DocFigures.h"
#include "MeshDiagram.h"
#include "Sphere.h"

namespace {

// How a quoted figure begins (see DocFigures.h); a page without it quotes none.
const std::string figureMarker = "<!-- figure: ";

// The result is true only when opening, writing and closing all worked, and the outcome is printed
// here, so callers merely combine the results. Binary mode writes each "\n" as a single byte on
// every platform.
bool writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Content can sit in the stream's buffer until the close, so a full disk may show up only now;
    // testing before this call would miss it. A failed open leaves the same error state, so the
    // one test below covers it too.
    out.close();
    if (!out) {
        std::cerr << "spherediagram: cannot write " << path.string() << "\n";
        return false;
    }
    std::cout << "wrote " << path.string() << "\n";
    return true;
}

bool refreshPage(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "spherediagram: cannot read " << path.string() << "\n";
        return false;
    }
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::cerr << "spherediagram: cannot read " << path.string() << "\n";
        return false;
    }
    if (page.find(figureMarker) == std::string::npos) {
        return true;  // quotes nothing
    }
    const std::string before = page;
    std::string error;
    if (!refreshQuotedFigures(page, docFigures(), error)) {
        std::cerr << "spherediagram: " << path.string() << ": " << error << "\n";
        return false;
    }
    if (page == before) {
        std::cout << "up to date " << path.string() << "\n";
        return true;
    }
    return writeFile(path, page);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: spherediagram DIRECTORY\n"
                     "  writes smooth-mesh.svg and faceted-mesh.svg into DIRECTORY and refreshes\n"
                     "  the program output quoted in the DIRECTORY/*.md pages\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code failure;
    if (!std::filesystem::is_directory(directory, failure)) {
        std::cerr << "spherediagram: " << directory.string() << " is not a directory\n";
        return 1;
    }

    const Sphere smooth(1.0f, pictureSectors, pictureStacks, true, yUp);
    const Sphere faceted(1.0f, pictureSectors, pictureStacks, false, yUp);
    bool ok = writeFile(directory / "smooth-mesh.svg", smoothMeshSvg(smooth));
    ok = writeFile(directory / "faceted-mesh.svg", facetedMeshSvg(faceted)) && ok;

    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(directory, failure)) {
        if (entry.path().extension() == ".md") {
            pages.push_back(entry.path());
        }
    }
    if (failure) {
        std::cerr << "spherediagram: cannot list " << directory.string() << "\n";
        return 1;
    }
    std::sort(pages.begin(), pages.end());
    for (const std::filesystem::path& page : pages) {
        ok = refreshPage(page) && ok;
    }
    return ok ? 0 : 1;
}
