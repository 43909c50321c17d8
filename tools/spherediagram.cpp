// Writes the mesh pictures of the how-it-works page and refreshes the
// program output that the page quotes, so the documentation always shows
// what the code really builds.
//
// Usage: spherediagram DIRECTORY
//   writes DIRECTORY/smooth-mesh.svg and DIRECTORY/faceted-mesh.svg, and
//   refreshes the quoted figures in DIRECTORY/how-it-works.md when that
//   page is there.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "DocFigures.h"
#include "MeshDiagram.h"
#include "Sphere.h"

namespace {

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
    // Kept to tell whether the refresh changed anything: an identical page is reported as up to
    // date and its file is left untouched. A failed refresh returns before any write, so the page
    // on disk stays as it was.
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
                     "  the program output quoted in DIRECTORY/how-it-works.md, if present\n";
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
    // The call stands to the left of && so that it runs even when the first picture failed; with
    // ok first, the short circuit would skip it. One failure still makes the exit status 1.
    ok = writeFile(directory / "faceted-mesh.svg", facetedMeshSvg(faceted)) && ok;

    const std::filesystem::path page = directory / "how-it-works.md";
    if (std::filesystem::exists(page, failure)) {
        ok = refreshPage(page) && ok;
    }
    return ok ? 0 : 1;
}
