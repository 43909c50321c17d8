// Runs the real viewer on a private Xvfb display (with openbox where a window
// manager matters), drives it with xdotool and looks at what it draws.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "FrameChecks.h"
#include "SceneGeometry.h"
#include "ViewerReports.h"
#include "ViewerRun.h"
#include "XSession.h"

namespace {

using Pixel = Image::Pixel;

// The orientation image written by writeOrientationBmp.
const std::string kImageReport = imageReport24(64, 32);

const Pixel kWhite{255, 255, 255};

int brightness(const Pixel& p) {
    return p.r + p.g + p.b;
}

int distinctColours(const Image& image, int centreX, int centreY, int half) {
    std::set<int> colours;
    for (int y = centreY - half; y < centreY + half; ++y) {
        for (int x = centreX - half; x < centreX + half; ++x) {
            const Pixel p = image.at(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    }
    return int(colours.size());
}

int brightestNear(const Image& image, int centreX, int centreY) {
    int brightest = 0;
    for (int y = centreY - 4; y <= centreY + 4; ++y) {
        for (int x = centreX - 4; x <= centreX + 4; ++x) {
            brightest = std::max(brightest, brightness(image.at(x, y)));
        }
    }
    return brightest;
}

Pixel pixelAt(const Image& image, const WindowPoint& point) {
    return image.at(int(point.x), int(point.y));
}

// Where a texture point of the right sphere shows; the test fails if that
// point is on the far side, where nothing can be seen of it.
WindowPoint texturePoint(const Projection& p, double s, double latitude, double turnY = 0,
                         double turnX = 0) {
    const SurfacePoint point = texturedSpherePoint(p, s, latitude, turnY, turnX);
    EXPECT_TRUE(point.facesEye) << "s = " << s << ", latitude " << latitude << " is hidden";
    return projectEyePoint(p, point.x, point.y, point.z);
}

// The point of a sphere at (centreX, 0) whose normal is +Z: straight under the light.
WindowPoint underTheLight(const Projection& p, double centreX) {
    return projectEyePoint(p, centreX, 0, -p.viewDistance + 1);
}

// The five overlay lines: each in its 13-pixel band below the top edge, white,
// starting at x = 1, as long as its text.
void expectOverlay(const Image& image) {
    const int lengths[] = {20, 16, 15, 17, 17};  // "Sphere Radius: 1.000" ... "Index Count: 3672"
    for (int n = 1; n <= 5; ++n) {
        const int bandTop = 13 * n - 11;
        const int bandBottom = 13 * n + 2;
        int leftmost = image.width;
        int rightmost = -1;
        for (int y = bandTop; y < bandBottom; ++y) {
            for (int x = 0; x < kOverlayRight + 8; ++x) {
                if (image.at(x, y) == kWhite) {
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        const int length = lengths[n - 1];
        EXPECT_GE(leftmost, 1) << "line " << n;
        EXPECT_LT(leftmost, 1 + 8) << "line " << n;
        EXPECT_GE(rightmost, 1 + 8 * (length - 1)) << "line " << n;
        EXPECT_LT(rightmost, 1 + 8 * length) << "line " << n;
    }
    int whiteBelow = 0;
    for (int y = kOverlayBottom; y < kOverlayBottom + 4; ++y) {
        for (int x = 0; x < kOverlayRight; ++x) {
            whiteBelow += image.at(x, y) == kWhite ? 1 : 0;
        }
    }
    EXPECT_EQ(whiteBelow, 0) << "text below the fifth line";
}

// Frame extents that openbox put on a window, read independently with xprop.
bool frameExtents(const XSession& session, const std::string& window, int* horizontal,
                  int* vertical) {
    const CommandResult result = session.run({"xprop", "-id", window, "_NET_FRAME_EXTENTS"});
    int left, right, top, bottom;
    const auto equals = result.output.find('=');
    if (!result.finished || equals == std::string::npos ||
        std::sscanf(result.output.c_str() + equals + 1, "%d, %d, %d, %d", &left, &right, &top,
                    &bottom) != 4) {
        return false;
    }
    *horizontal = left + right;
    *vertical = top + bottom;
    return true;
}

// The start frame, with the checks every test needs before it acts.
class ViewerWindowTest : public ::testing::Test {
protected:
    void start(bool withWindowManager, bool withTexture) {
        session.emplace(withWindowManager);
        ASSERT_TRUE(session->ready()) << "no private X server";
        viewer.emplace(*session, withTexture);
        ASSERT_TRUE(viewer->ready()) << "the viewer window did not appear";
        ASSERT_TRUE(viewer->waitForFirstFrame(&startFrame)) << "nothing drawn";
        ASSERT_EQ(startFrame.width, 1500);
        ASSERT_EQ(startFrame.height, 500);
    }

    void TearDown() override {
        if (HasFailure() && viewer && !viewer->errors().empty()) {
            std::cout << "viewer's standard error:\n" << viewer->errors();
        }
    }

    // Waits for a frame that differs from `before`.
    Image nextChangedFrame(const Image& before) {
        Image frame;
        EXPECT_TRUE(session->waitForImage(
            viewer->window(), [&](const Image& shot) { return !(shot == before); }, &frame))
            << "the picture did not change";
        return frame;
    }

    void drag(int button, int fromX, int fromY, int toX, int toY) {
        ASSERT_TRUE(viewer->moveMouse(fromX, fromY));
        ASSERT_TRUE(viewer->press(button));
        ASSERT_TRUE(viewer->moveMouse(toX, toY));
        ASSERT_TRUE(viewer->release(button));
    }

    std::optional<XSession> session;
    std::optional<ViewerRun> viewer;
    Image startFrame;
    Projection projection;
};

TEST_F(ViewerWindowTest, StandardOutputWithoutWindowManagerIsSphereThenImageThenWindowReport) {
    start(false, true);
    const std::string expected = kSphereReport + kImageReport + windowReport(1500, 500, 1500, 500);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);
    EXPECT_EQ(viewer->errors(), "");
}

TEST_F(ViewerWindowTest, StandardOutputUnderWindowManagerCountsTheFrame) {
    start(true, true);
    int frameWidth = 0;
    int frameHeight = 0;
    ASSERT_TRUE(frameExtents(*session, viewer->window(), &frameWidth, &frameHeight));
    EXPECT_GT(frameWidth + frameHeight, 0) << "openbox drew no frame";
    std::string expected = kSphereReport + kImageReport +
                           windowReport(1500, 500, 1500 + frameWidth, 500 + frameHeight);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);

    // A resize through the window manager adds one whole report with the new size.
    ASSERT_TRUE(session->run({"xdotool", "windowsize", viewer->window(), "900", "400"}).finished);
    expected += windowReport(900, 400, 900 + frameWidth, 400 + frameHeight);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);
}

TEST_F(ViewerWindowTest, StartViewShowsThreeSpheresWhereTheProjectionPutsThem) {
    start(false, true);
    const Image& frame = startFrame;

    const Box expected[] = {expectedSphereBox(projection, -2.5), expectedSphereBox(projection, 0),
                            expectedSphereBox(projection, 2.5)};
    Box measured[3];
    const char* names[] = {"left", "middle", "right"};
    for (int i = 0; i < 3; ++i) {
        measured[i] = measureBox(frame, widened(expected[i], 20));
        expectBoxNear(measured[i], expected[i], 3.0, names[i]);
    }
    // Background: black between and around the spheres.
    for (const auto& [x, y] : {std::pair{535, 250}, {962, 250}, {750, 480}, {1495, 5}, {5, 495}}) {
        EXPECT_EQ(frame.at(x, y), kBlack) << "at " << x << "," << y;
    }
    expectOverlay(frame);

    // Wire edges (the unlit edge colour) on the left two only.
    const auto isEdge = [](const Pixel& p) { return p == kEdge; };
    EXPECT_GT(fractionInDisc(frame, expected[0], 4, isEdge), 0.05);
    EXPECT_GT(fractionInDisc(frame, expected[1], 4, isEdge), 0.05);
    EXPECT_EQ(fractionInDisc(frame, expected[2], 4, isEdge), 0.0);

    // Faceted: a patch covering a few facets holds few shades; smooth: many.
    const int facetedShades = distinctColours(frame, int(expected[0].centreX()), 250, 30);
    const int smoothShades = distinctColours(frame, int(expected[1].centreX()), 250, 30);
    EXPECT_LT(facetedShades, 40);
    EXPECT_GT(smoothShades, 3 * facetedShades);

    // Lit from the viewer's side: the point whose normal is +Z, straight under the
    // light, is brighter than the rim nearest the window's middle.
    // (The brightest pixel near each point, so that a wire edge there does not count.)
    for (int i = 0; i < 2; ++i) {
        const WindowPoint lightPoint = underTheLight(projection, i == 0 ? -2.5 : 0.0);
        const int lit = brightestNear(frame, int(lightPoint.x), int(lightPoint.y));
        const int rim = brightestNear(frame, int(expected[i].right) - 8, 250);
        EXPECT_GT(lit, rim + 150) << names[i];
    }

    // The right sphere wears the image north up and not mirrored: left of the
    // point facing the viewer (s < 0.75) red above green, right of it blue above yellow.
    EXPECT_TRUE(isRed(pixelAt(frame, texturePoint(projection, 0.625, 30))));
    EXPECT_TRUE(isGreen(pixelAt(frame, texturePoint(projection, 0.625, -30))));
    EXPECT_TRUE(isBlue(pixelAt(frame, texturePoint(projection, 0.8, 30))));
    EXPECT_TRUE(isYellow(pixelAt(frame, texturePoint(projection, 0.8, -30))));
}

TEST_F(ViewerWindowTest, LeftDragTurnsAllThreeSpheresTheSameWay) {
    start(false, true);
    // 90 pixels to the right: a quarter turn about Y. The part of the image a
    // quarter further back (s - 0.25) comes round to where s was.
    drag(1, 750, 250, 840, 250);
    const WindowPoint red = texturePoint(projection, 0.55, 30, 90);    // where s = 0.8 was
    const WindowPoint grey = texturePoint(projection, 0.375, 30, 90);  // where s = 0.625 was
    Image turned;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(),
        [&](const Image& shot) { return isRed(pixelAt(shot, red)) && isGrey(pixelAt(shot, grey)); },
        &turned))
        << "the right sphere did not turn a quarter to the right";

    // Then 90 pixels down: a quarter turn about X brings the north pole to the
    // point under the light, where all the meridians of the left and middle meshes meet.
    const auto edgeShareAtPole = [this](const Image& shot, double centreX) {
        const WindowPoint pole = underTheLight(projection, centreX);
        Box core{pole.x - 7, pole.x + 7, pole.y - 7, pole.y + 7};
        return fractionInDisc(shot, core, 0, [](const Pixel& p) { return p == kEdge; });
    };
    EXPECT_LT(edgeShareAtPole(startFrame, 0), 0.4);
    EXPECT_LT(edgeShareAtPole(startFrame, -2.5), 0.4);
    drag(1, 840, 250, 840, 340);
    Image poleOn;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(),
        [&](const Image& shot) {
            return edgeShareAtPole(shot, 0) > 0.6 && edgeShareAtPole(shot, -2.5) > 0.6;
        },
        &poleOn))
        << "the left and middle spheres do not show their pole";
    // The right sphere has turned the same way: north towards the viewer.
    EXPECT_TRUE(isRed(pixelAt(poleOn, texturePoint(projection, 0.6, 50, 90, 90))));
    EXPECT_TRUE(isBlue(pixelAt(poleOn, texturePoint(projection, 0.8, 50, 90, 90))));
    EXPECT_TRUE(isGrey(pixelAt(poleOn, texturePoint(projection, 0.2, 30, 90, 90))));
}

TEST_F(ViewerWindowTest, RightDragChangesDistanceAndBothButtonsOnlyTurn) {
    start(false, true);
    const Box middle = expectedSphereBox(projection, 0);

    // Five pixels down with the right button: 0.2 units each, so 3 units away.
    ASSERT_TRUE(viewer->moveMouse(750, 250));
    ASSERT_TRUE(viewer->press(3));
    ASSERT_TRUE(viewer->moveMouse(750, 255));
    Projection nearer = projection;
    nearer.viewDistance = 3.0;
    const Box nearBox = expectedSphereBox(nearer, 0);
    Image frame;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(),
        [&](const Image& shot) {
            return std::abs(measureBox(shot, widened(nearBox, 10)).height() - nearBox.height()) < 4;
        },
        &frame))
        << "the spheres did not come nearer";
    expectBoxNear(measureBox(frame, widened(nearBox, 10)), nearBox, 3.0, "nearer middle");

    // Back up five pixels: back at the start distance, the start picture again.
    ASSERT_TRUE(viewer->moveMouse(750, 250));
    EXPECT_TRUE(session->waitForImage(
        viewer->window(), [&](const Image& shot) { return shot == startFrame; }, &frame))
        << "dragging back up did not restore the view";

    // Now the left button too: dragging down turns the spheres but keeps their size.
    ASSERT_TRUE(viewer->press(1));
    ASSERT_TRUE(viewer->moveMouse(750, 280));
    frame = nextChangedFrame(startFrame);
    ASSERT_TRUE(viewer->release(1));
    ASSERT_TRUE(viewer->release(3));
    expectBoxNear(measureBox(frame, widened(middle, 20)), middle, 3.0, "turned middle");
}

TEST_F(ViewerWindowTest, KeyDStepsFilledLinesPointsAndBackToFilled) {
    start(false, true);
    // The right sphere has no wire overlay, so it shows the polygon mode alone.
    const Box right = expectedSphereBox(projection, 2.5);
    const auto drawn = [](const Pixel& p) { return !(p == kBlack); };
    EXPECT_GT(fractionInDisc(startFrame, right, 3, drawn), 0.99);

    // Lines: see-through, the far side's triangles show through the near side.
    ASSERT_TRUE(viewer->key("d"));
    Image lines = nextChangedFrame(startFrame);
    const double lineCover = fractionInDisc(lines, right, 3, drawn);
    EXPECT_LT(lineCover, 0.9);
    EXPECT_GT(lineCover, 0.1);

    // Points: only the vertices are left.
    ASSERT_TRUE(viewer->key("d"));
    Image points = nextChangedFrame(lines);
    const double pointCover = fractionInDisc(points, right, 3, drawn);
    EXPECT_LT(pointCover, lineCover / 3);
    EXPECT_GT(pointCover, 0.0);

    // The third press, upper case, is back to the filled start picture, pixel for pixel.
    ASSERT_TRUE(viewer->key("D"));
    Image filled;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(), [&](const Image& shot) { return shot == startFrame; }, &filled));
}

TEST_F(ViewerWindowTest, SpaceTurnsBothMeshesInsideOutAndBack) {
    start(false, true);
    const Box right = expectedSphereBox(projection, 2.5);
    const auto coloured = [](const Pixel& p) {
        return isRed(p) || isGreen(p) || isBlue(p) || isYellow(p);
    };
    EXPECT_GT(fractionInDisc(startFrame, right, 4, coloured), 0.8);

    // Inside out, the near half is culled and the inside of the far half shows:
    // the grey back of the image, lit from the front.
    ASSERT_TRUE(viewer->key("space"));
    const Image inside = nextChangedFrame(startFrame);
    EXPECT_LT(fractionInDisc(inside, right, 4, coloured), 0.3);
    EXPECT_GT(fractionInDisc(inside, right, 4, isGrey), 0.5);
    // The left and middle spheres changed as well (both meshes are reversed).
    for (double centre : {-2.5, 0.0}) {
        const Box box = expectedSphereBox(projection, centre);
        int differing = 0;
        for (int y = int(box.top); y < int(box.bottom); ++y) {
            for (int x = int(box.left); x < int(box.right); ++x) {
                differing += inside.at(x, y) == startFrame.at(x, y) ? 0 : 1;
            }
        }
        EXPECT_GT(differing, 1000) << "sphere at x = " << centre;
    }

    ASSERT_TRUE(viewer->key("space"));
    Image back;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(), [&](const Image& shot) { return shot == startFrame; }, &back))
        << "a second space did not restore the picture";
}

// The viewer draws nothing while nothing changes, but a window shown again has
// lost its picture on this server: the repaint must come all the same.
TEST_F(ViewerWindowTest, AWindowShownAgainIsRepaintedThoughNothingChanged) {
    start(false, true);
    ASSERT_TRUE(session->run({"xdotool", "windowunmap", "--sync", viewer->window()}).finished);
    ASSERT_TRUE(session->run({"xdotool", "windowmap", "--sync", viewer->window()}).finished);
    Image frame;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(), [&](const Image& shot) { return shot == startFrame; }, &frame))
        << "the window was not repainted after it was shown again";
}

TEST_F(ViewerWindowTest, EscapeEndsTheProcessWithStatusZero) {
    start(false, true);
    int status = -1;
    ASSERT_TRUE(viewer->quitWithEscape(&status));
    EXPECT_EQ(status, 0);
}

TEST_F(ViewerWindowTest, ClosingTheWindowThroughTheWindowManagerEndsWithStatusZero) {
    start(true, true);
    int status = -1;
    ASSERT_TRUE(viewer->closeThroughWindowManager(&status));
    EXPECT_EQ(status, 0);
}

TEST_F(ViewerWindowTest, ResizeReportsTheNewSizeAndKeepsSpheresRoundAndOverlayOnTop) {
    start(false, true);
    ASSERT_TRUE(session->run({"xdotool", "windowsize", viewer->window(), "900", "400"}).finished);
    const std::string expected = kSphereReport + kImageReport + windowReport(1500, 500, 1500, 500) +
                                 windowReport(900, 400, 900, 400);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);

    Projection resized;
    resized.width = 900;
    resized.height = 400;
    const Box middle = expectedSphereBox(resized, 0);
    // A frame drawn before the reshape may still be on screen for a moment.
    const auto boxNear = [](const Box& measured, const Box& expected) {
        return std::abs(measured.left - expected.left) <= 3 &&
               std::abs(measured.right - expected.right) <= 3 &&
               std::abs(measured.top - expected.top) <= 3 &&
               std::abs(measured.bottom - expected.bottom) <= 3;
    };
    Image frame;
    EXPECT_TRUE(session->waitForImage(
        viewer->window(),
        [&](const Image& shot) {
            return shot.width == 900 && shot.height == 400 &&
                   boxNear(measureBox(shot, widened(middle, 20)), middle);
        },
        &frame));
    ASSERT_EQ(frame.width, 900);
    ASSERT_EQ(frame.height, 400);
    const Box measured = measureBox(frame, widened(middle, 20));
    expectBoxNear(measured, middle, 3.0, "middle after resize");
    EXPECT_NEAR(measured.width(), measured.height(), 3.0) << "the middle sphere is not round";
    expectOverlay(frame);
}

TEST_F(ViewerWindowTest, WithoutTheImageOnlyTheRightSphereLosesItsTexture) {
    start(false, true);
    const Image textured = startFrame;
    viewer.reset();

    viewer.emplace(*session, false);
    ASSERT_TRUE(viewer->ready());
    Image plain;
    ASSERT_TRUE(viewer->waitForFirstFrame(&plain));

    const std::string expected = kSphereReport + windowReport(1500, 500, 1500, 500);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);
    // One line on standard error names the file, the reason, the system's
    // reason and where it was looked for.
    const std::string directory = std::filesystem::canonical(viewer->workingDirectory()).string();
    EXPECT_EQ(viewer->errors(), "sphereviewer: no earth texture: earth2048.bmp in " + directory +
                                    ": Failed to open a BMP file to read. (No such file or "
                                    "directory); hint: " +
                                    directory +
                                    " has no file earth2048.bmp; name an image: sphereviewer "
                                    "IMAGE\n");

    // Left and middle: the same pixels as with the texture.
    const Box middle = expectedSphereBox(projection, 0);
    int differing = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < int(middle.right) + 20; ++x) {
            differing += plain.at(x, y) == textured.at(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // Right: lit but plain grey, no edges, just like the middle one without them.
    const Box right = expectedSphereBox(projection, 2.5);
    expectBoxNear(measureBox(plain, widened(right, 20)), right, 3.0, "plain right");
    EXPECT_GT(fractionInDisc(plain, right, 3, isGrey), 0.99);
    EXPECT_EQ(fractionInDisc(plain, right, 3, [](const Pixel& p) { return p == kEdge; }), 0.0);
}

// Standard output that nobody reads: a reader gone before the start, or one
// that leaves after the start reports, as `sphereviewer | head` does, so that
// the next resize writes its report into a closed pipe. Either way the reports
// end, not the viewer.
TEST_F(ViewerWindowTest, ClosedStandardOutputEndsTheReportsNotTheViewer) {
    using Output = ViewerOptions::StandardOutput;
    session.emplace(false);
    ASSERT_TRUE(session->ready()) << "no private X server";
    const std::string startReports =
        kSphereReport + kImageReport + windowReport(1500, 500, 1500, 500);
    const struct {
        const char* name;
        Output output;
    } cases[] = {
        {"reader gone before the start", Output::closedPipe},
        {"reader gone after the start reports", Output::pipe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerOptions options;
        options.standardOutput = c.output;
        viewer.emplace(*session, options);
        ASSERT_TRUE(viewer->ready()) << "the viewer window did not appear";
        ASSERT_TRUE(viewer->waitForFirstFrame(&startFrame)) << "nothing drawn";
        if (c.output == Output::pipe) {
            EXPECT_EQ(viewer->waitForOutputLength(startReports.size()), startReports);
            viewer->closeOutput();
        }

        ASSERT_TRUE(
            session->run({"xdotool", "windowsize", viewer->window(), "900", "400"}).finished);
        // Two equal captures at the new size: the resized picture has settled.
        Image previous;
        Image resized;
        ASSERT_TRUE(session->waitForImage(
            viewer->window(),
            [&](const Image& shot) {
                const bool settled = shot.width == 900 && shot.height == 400 && shot == previous;
                previous = shot;
                return settled;
            },
            &resized))
            << "no picture at the new size";
        drag(1, 450, 200, 540, 200);
        nextChangedFrame(resized);

        ASSERT_TRUE(viewer->key("Escape"));
        int status = -1;
        ASSERT_TRUE(viewer->process().waitForExit(std::chrono::seconds(20), &status));
        EXPECT_EQ(status, 0);
    }
}

// A FIFO named like the image used to hold the viewer in its start-up for
// ever, before the first frame, deaf to Escape: now it is refused at once.
TEST_F(ViewerWindowTest, ImageThatIsAFifoIsRefusedAndTheViewerRunsWithoutIt) {
    session.emplace(false);
    ASSERT_TRUE(session->ready()) << "no private X server";
    ViewerOptions options;
    options.withTexture = false;
    options.prepare = [](const std::string& directory) {
        return ::mkfifo((directory + "/earth2048.bmp").c_str(), 0600) == 0;
    };
    viewer.emplace(*session, options);
    ASSERT_TRUE(viewer->ready()) << "the viewer window did not appear";
    ASSERT_TRUE(viewer->waitForFirstFrame(&startFrame)) << "nothing drawn";
    const std::string expected = kSphereReport + windowReport(1500, 500, 1500, 500);
    EXPECT_EQ(viewer->waitForOutputLength(expected.size()), expected);
    EXPECT_EQ(viewer->errors(),
              "sphereviewer: no earth texture: earth2048.bmp in " +
                  std::filesystem::canonical(viewer->workingDirectory()).string() +
                  ": The BMP file is not a regular file.\n");

    ASSERT_TRUE(viewer->moveMouse(750, 250));  // keyboard focus follows the pointer here
    ASSERT_TRUE(viewer->key("Escape"));
    int status = -1;
    ASSERT_TRUE(viewer->process().waitForExit(std::chrono::seconds(20), &status));
    EXPECT_EQ(status, 0);
}

}  // namespace
