#pragma once

// The SVG elements the mesh pictures are made of, written as text: lines,
// polygons, rectangles, circles and text, each on a line of its own. Every
// number is written with one decimal, the same way everywhere, so that two
// runs on the same mesh give the same bytes. Styles are presentation
// attributes (fill="..." stroke="..."), which every SVG renderer shows,
// including ones that ignore style sheets; `extra` carries attributes such
// as a class before them.
//
// Does not: know anything of a mesh, or check that a style is valid SVG.

#include <string>
#include <vector>

struct Point {
    double x;
    double y;
};

// Fixed one-decimal formatting: "12.5", "-3.0".
std::string number(double value);

// The text with &, < and > written as entities.
std::string escaped(const std::string& text);

void appendLine(std::string& svg, Point from, Point to, const char* style,
                const std::string& extra = "");
void appendPolygon(std::string& svg, const std::vector<Point>& corners, const char* style,
                   const std::string& extra = "");
void appendRect(std::string& svg, Point corner, double width, double height, const char* style);
void appendCircle(std::string& svg, Point centre, double radius, const char* style,
                  const std::string& extra = "");

enum class Anchor { start, middle, end };

struct TextStyle {
    double size;
    Anchor anchor;
    const char* colour;
    bool bold;
    bool halo;  // a white outline under the glyphs, for text over lines
};

// A line of text whose baseline starts (or centres, or ends) at `at`.
void appendText(std::string& svg, Point at, const std::string& text, const TextStyle& style,
                const std::string& extra = "");
