#pragma once

#include <string>
#include <vector>

// The small sphere the mesh pictures and the figures beside them show: few
// enough triangles to follow by eye, turned Y up as the viewer draws it.
constexpr int pictureSectors = 8;
constexpr int pictureStacks = 4;
constexpr int yUp = 2;

// A block of text that a page of docs/ quotes word for word: the program's
// own output for a sphere or an image, never typed by hand.
struct DocFigure {
    std::string name;
    std::string text;  // ends with a newline
};

// Every figure a page may quote, computed from real Sphere objects, the
// mesh's own limits and the Bmp reader run on a tiny example file.
std::vector<DocFigure> docFigures();

// In `page`, replaces the body of every quoted figure with the figure's
// current text. A quoted figure is written as
//
//     <!-- figure: NAME -->
//     ```text
//     ...
//     ```
//     <!-- end of figure -->
//
// with both marker lines starting at the beginning of a line. Everything
// outside the markers is kept byte for byte. Returns false, leaving `page`
// unchanged and saying why in `error`, when a marker is malformed or names a
// figure that is not in `figures`.
bool refreshQuotedFigures(std::string& page, const std::vector<DocFigure>& figures,
                          std::string& error);
