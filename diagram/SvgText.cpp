/*
 * Appends SVG elements to a string the caller owns, so the picture grows in call order and later
 * elements paint over earlier ones. Coordinates and sizes pass through number() and text content
 * through escaped(), while styles, colours and extra attributes go in exactly as given. No state
 * is kept between calls.
 */
#include "SvgText.h"

#include <cstdio>

namespace {

const char* const fontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";

}  // namespace

std::string number(double value) {
    char buffer[32];
    // Rounds to one decimal, so 12.34 gives 12.3 and -0.04 gives -0.0.
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string escaped(const std::string& text) {
    std::string out;
    // A single pass, so the ampersand of an entity just written is not escaped again. Quotes pass
    // unchanged: the result fits between tags, not inside a quoted attribute.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void appendLine(std::string& svg, Point from, Point to, const char* style,
                const std::string& extra) {
    // extra follows the tag name with no gap, so a non-empty one must begin with its own space.
    svg += "<line" + extra + " x1=\"" + number(from.x) + "\" y1=\"" + number(from.y) + "\" x2=\"" +
           number(to.x) + "\" y2=\"" + number(to.y) + "\" " + style + "/>\n";
}

void appendPolygon(std::string& svg, const std::vector<Point>& corners, const char* style,
                   const std::string& extra) {
    svg += "<polygon" + extra + " points=\"";
    for (std::size_t n = 0; n < corners.size(); ++n) {
        svg += (n == 0 ? "" : " ") + number(corners[n].x) + "," + number(corners[n].y);
    }
    svg += "\" " + std::string(style) + "/>\n";
}

void appendRect(std::string& svg, Point corner, double width, double height, const char* style) {
    svg += "<rect x=\"" + number(corner.x) + "\" y=\"" + number(corner.y) + "\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\" " + style + "/>\n";
}

void appendCircle(std::string& svg, Point centre, double radius, const char* style,
                  const std::string& extra) {
    svg += "<circle" + extra + " cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) +
           "\" r=\"" + number(radius) + "\" " + style + "/>\n";
}

void appendText(std::string& svg, Point at, const std::string& text, const TextStyle& style,
                const std::string& extra) {
    // Indexed by the value of Anchor, so the order must match the enum's: start 0, middle 1, end
    // 2.
    static const char* const anchors[] = {"start", "middle", "end"};
    std::string attributes = "x=\"" + number(at.x) + "\" y=\"" + number(at.y) +
                             "\" font-family=\"" + fontFamily + "\" font-size=\"" +
                             number(style.size) + "\" text-anchor=\"" +
                             anchors[static_cast<int>(style.anchor)] + "\"" +
                             (style.bold ? " font-weight=\"bold\"" : "");
    // Drawn twice rather than with paint-order, which not every renderer knows.
    if (style.halo) {
        // Goes first so that the coloured glyphs cover it. It leaves out extra, so a class given
        // there marks only the coloured text.
        svg += "<text " + attributes +
               " fill=\"white\" stroke=\"white\" stroke-width=\"3\" stroke-linejoin=\"round\">" +
               escaped(text) + "</text>\n";
    }
    svg += "<text" + extra + " " + attributes + " fill=\"" + style.colour + "\">" + escaped(text) +
           "</text>\n";
}
