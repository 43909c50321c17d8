#pragma once

// Measures on window screenshots shared by the window tests of the viewer and
// of spheremodern: colours, the overlay's corner, sphere outlines and discs.

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneGeometry.h"
#include "XSession.h"

inline const Image::Pixel kBlack{0, 0, 0};
inline const Image::Pixel kEdge{51, 51, 51};  // edge colour 0.2, drawn unlit

// The overlay's text box: five lines of at most 20 glyphs, 8 x 13 pixels each.
inline constexpr int kOverlayRight = 1 + 20 * 8;
inline constexpr int kOverlayBottom = 5 * 13 + 3;

inline bool inOverlay(int x, int y) {
    return x < kOverlayRight && y < kOverlayBottom;
}

inline bool isRed(const Image::Pixel& p) {
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}
inline bool isGreen(const Image::Pixel& p) {
    return p.g > 60 && p.g > 2 * p.r && p.g > 2 * p.b;
}
inline bool isBlue(const Image::Pixel& p) {
    return p.b > 60 && p.b > 2 * p.r && p.b > 2 * p.g;
}
inline bool isYellow(const Image::Pixel& p) {
    return p.r > 60 && p.g > 60 && p.r > 2 * p.b && p.g > 2 * p.b;
}
inline bool isGrey(const Image::Pixel& p) {
    return p.r > 30 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) <= 12;
}

// Bounding box of the non-black pixels inside `region` (outside the overlay).
inline Box measureBox(const Image& image, const Box& region) {
    Box found{1e9, -1e9, 1e9, -1e9};
    for (int y = std::max(0, int(region.top)); y < std::min(image.height, int(region.bottom));
         ++y) {
        for (int x = std::max(0, int(region.left)); x < std::min(image.width, int(region.right));
             ++x) {
            if (inOverlay(x, y) || image.at(x, y) == kBlack) {
                continue;
            }
            found.left = std::min(found.left, double(x));
            found.right = std::max(found.right, double(x + 1));
            found.top = std::min(found.top, double(y));
            found.bottom = std::max(found.bottom, double(y + 1));
        }
    }
    return found;
}

inline Box widened(const Box& box, double margin) {
    return {box.left - margin, box.right + margin, box.top - margin, box.bottom + margin};
}

// Counts pixels in the ellipse inscribed in `box` (shrunk by `inset`) that satisfy `test`.
template <typename Test>
inline double fractionInDisc(const Image& image, const Box& box, double inset, Test test) {
    const double rx = box.width() / 2 - inset;
    const double ry = box.height() / 2 - inset;
    int total = 0;
    int matching = 0;
    for (int y = int(box.top); y < int(box.bottom); ++y) {
        for (int x = int(box.left); x < int(box.right); ++x) {
            const double u = (x + 0.5 - box.centreX()) / rx;
            const double v = (y + 0.5 - box.centreY()) / ry;
            if (u * u + v * v > 1 || !image.contains(x, y)) {
                continue;
            }
            ++total;
            matching += test(image.at(x, y)) ? 1 : 0;
        }
    }
    return total == 0 ? 0.0 : double(matching) / total;
}

inline void expectBoxNear(const Box& measured, const Box& expected, double tolerance,
                          const char* what) {
    EXPECT_NEAR(measured.left, expected.left, tolerance) << what << " left";
    EXPECT_NEAR(measured.right, expected.right, tolerance) << what << " right";
    EXPECT_NEAR(measured.top, expected.top, tolerance) << what << " top";
    EXPECT_NEAR(measured.bottom, expected.bottom, tolerance) << what << " bottom";
}
