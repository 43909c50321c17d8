// Runs spheremodern on private Xvfb displays: beside the viewer, to compare
// what the two pipelines draw pixel by pixel, and on its own, to drive its
// mesh controls, read its title, resize it, quit it and deny it its context.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "ModernRun.h"
#include "SceneGeometry.h"
#include "ViewerRun.h"
#include "XSession.h"

namespace {

using Pixel = Image::Pixel;

// Two renderings agree at a pixel when no channel differs by more than this (of 255).
constexpr int kTolerance = 2;
// The share of sphere pixels that must agree.
constexpr double kLeastAgreeingShare = 0.99;

struct Agreement {
    int compared = 0;  // pixels drawn by either program
    int agreeing = 0;  // of those, within kTolerance on every channel
    int largestDifference = 0;
    double share() const { return compared == 0 ? 0.0 : double(agreeing) / compared; }
};

// Over every pixel that either program drew, wherever the view has put the
// spheres, leaving out the corner of the viewer's overlay.
Agreement compareSpheres(const Image& fixed, const Image& modern) {
    Agreement agreement;
    for (int y = 0; y < fixed.height; ++y) {
        for (int x = 0; x < fixed.width; ++x) {
            const Pixel a = fixed.at(x, y);
            const Pixel b = modern.at(x, y);
            if (inOverlay(x, y) || (a == kBlack && b == kBlack)) {
                continue;
            }
            const int difference =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            ++agreement.compared;
            agreement.agreeing += difference <= kTolerance ? 1 : 0;
            agreement.largestDifference = std::max(agreement.largestDifference, difference);
        }
    }
    return agreement;
}

// Standard error with the run's program name and working directory put in
// general terms, so that the lines of two programs can be compared.
std::string errorsInGeneral(const ViewerRun& run, const std::string& programName) {
    std::string text = run.errors();
    const std::string directory = std::filesystem::canonical(run.workingDirectory()).string();
    for (const auto& [specific, general] : {std::pair{directory, std::string("DIRECTORY")},
                                            std::pair{programName, std::string("PROGRAM")}}) {
        for (auto at = text.find(specific); at != std::string::npos;
             at = text.find(specific, at + general.size())) {
            text.replace(at, specific.size(), general);
        }
    }
    return text;
}

class AgreementTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(AgreementTest, BothPipelinesDrawTheSameSpheres) {
    const AgreementCase& c = GetParam();
    XSession session(false);
    ASSERT_TRUE(session.ready()) << "no private X server";

    Image fixed;
    std::string fixedOutput;
    std::string fixedErrors;
    {
        ViewerRun viewer(session, c.withTexture);
        ASSERT_TRUE(viewer.ready()) << "the viewer window did not appear";
        Image start;
        ASSERT_TRUE(viewer.waitForFirstFrame(&start));
        playInput(session, viewer, c, start, &fixed);
        fixedOutput = viewer.output();
        fixedErrors = errorsInGeneral(viewer, "sphereviewer");
    }
    Image modern;
    std::string modernOutput;
    std::string modernErrors;
    {
        ViewerRun run(session, modernOptions(c.withTexture));
        ASSERT_TRUE(run.ready()) << "the spheremodern window did not appear";
        Image start;
        ASSERT_TRUE(waitForModernFrame(session, run, &start)) << run.errors();
        playInput(session, run, c, start, &modern);
        modernOutput = run.output();
        modernErrors = errorsInGeneral(run, "spheremodern");
    }
    ASSERT_EQ(fixed.width, modern.width);
    ASSERT_EQ(fixed.height, modern.height);

    const Agreement agreement = compareSpheres(fixed, modern);
    std::cout << c.name << ": " << agreement.agreeing << " of " << agreement.compared
              << " sphere pixels agree within " << kTolerance << " (" << 100 * agreement.share()
              << " %), largest difference " << agreement.largestDifference << std::endl;
    RecordProperty("agreeing_share", std::to_string(agreement.share()));
    EXPECT_GT(agreement.compared, 10000) << "hardly anything drawn";
    EXPECT_GE(agreement.share(), kLeastAgreeingShare);

    // The same reports on standard output; standard error only tells of the missing image.
    EXPECT_EQ(modernOutput, fixedOutput);
    // The same line on standard error when the image is missing, and only then.
    EXPECT_EQ(modernErrors, fixedErrors);
    EXPECT_EQ(modernErrors.empty(), c.withTexture) << modernErrors;
}

INSTANTIATE_TEST_SUITE_P(Views, AgreementTest,
                         ::testing::Values(AgreementCase{"start", true, {}, 0, 0, 0},
                                           AgreementCase{"inside_out", true, {"space"}, 0, 0, 0},
                                           AgreementCase{"lines", true, {"d"}, 0, 0, 0},
                                           AgreementCase{
                                               "inside_out_lines", true, {"space", "d"}, 0, 0, 0},
                                           AgreementCase{"points", true, {"d", "d"}, 0, 0, 0},
                                           AgreementCase{"turned", true, {}, 1, 60, 40},
                                           AgreementCase{"nearer", true, {}, 3, 0, 5},
                                           AgreementCase{"no_image", false, {}, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<AgreementCase>& info) {
                             return std::string(info.param.name);
                         });

// What the title must show for a mesh: its figures by the sizes of a UV
// sphere (a faceted one has its own four corners per quad, three per pole
// triangle), then the times.
std::string expectedTitleStart(int sectors, int stacks, bool smooth, char axis) {
    const long smoothVertices = long(stacks + 1) * (sectors + 1);
    const long facetedVertices = long(sectors) * (4 * stacks - 2);
    const long indices = 3L * sectors * (2 * stacks - 2);
    return std::string("spheremodern | ") + (smooth ? "smooth " : "faceted ") +
           std::to_string(sectors) + " x " + std::to_string(stacks) + ", " + axis + " up | " +
           std::to_string(smooth ? smoothVertices : facetedVertices) + " vertices, " +
           std::to_string(indices) + " indices | faceted left: " + std::to_string(facetedVertices) +
           " vertices | generated in ";
}

// The two times at the end of the title, in milliseconds; false if they are not there.
bool titleTimes(const std::string& title, double* generationMs, double* uploadMs) {
    const auto at = title.find("generated in ");
    return at != std::string::npos &&
           std::sscanf(title.c_str() + at, "generated in %lf ms, uploaded in %lf ms", generationMs,
                       uploadMs) == 2;
}

class ModernWindowTest : public ::testing::Test {
protected:
    void start() {
        session.emplace(false);
        ASSERT_TRUE(session->ready()) << "no private X server";
        run.emplace(*session, modernOptions(true));
        ASSERT_TRUE(run->ready()) << "the spheremodern window did not appear";
        ASSERT_TRUE(waitForModernFrame(*session, *run, &startFrame)) << run->errors();
        ASSERT_TRUE(run->moveMouse(750, 250));  // keyboard focus follows the pointer here
    }

    void TearDown() override {
        if (HasFailure() && run && !run->errors().empty()) {
            std::cout << "spheremodern's standard error:\n" << run->errors();
        }
    }

    // Waits for the title to begin with `expected`; returns the last title read.
    std::string waitForTitle(const std::string& expected, std::chrono::seconds timeout) {
        std::string title;
        pollUntil(
            [&] {
                title = windowTitle(*session, *run);
                return title.rfind(expected, 0) == 0;
            },
            timeout);
        return title;
    }

    std::optional<XSession> session;
    std::optional<ViewerRun> run;
    Image startFrame;
};

TEST_F(ModernWindowTest, MeshKeysRebuildTheMeshesAndTheTitleShowsTheirFigures) {
    start();
    const std::string first = expectedTitleStart(36, 18, true, 'Y');
    EXPECT_EQ(waitForTitle(first, std::chrono::seconds(5)).rfind(first, 0), 0U);
    const struct {
        const char* key;
        int sectors, stacks;
        bool smooth;
        char axis;
    } steps[] = {
        {"plus", 72, 36, true, 'Y'}, {"minus", 36, 18, true, 'Y'}, {"Right", 37, 18, true, 'Y'},
        {"Left", 36, 18, true, 'Y'}, {"Up", 36, 19, true, 'Y'},    {"Down", 36, 18, true, 'Y'},
        {"f", 36, 18, false, 'Y'},   {"f", 36, 18, true, 'Y'},     {"x", 36, 18, true, 'X'},
        {"z", 36, 18, true, 'Z'},    {"y", 36, 18, true, 'Y'},
    };
    Image previous = startFrame;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("key ") + step.key);
        ASSERT_TRUE(run->key(step.key));
        const std::string expected =
            expectedTitleStart(step.sectors, step.stacks, step.smooth, step.axis);
        const std::string title = waitForTitle(expected, std::chrono::seconds(10));
        EXPECT_EQ(title.rfind(expected, 0), 0U) << title;
        double generationMs = -1;
        double uploadMs = -1;
        EXPECT_TRUE(titleTimes(title, &generationMs, &uploadMs)) << title;
        EXPECT_GT(generationMs, 0.0);
        EXPECT_GE(uploadMs, 0.0);

        // Every step changes the mesh, so the picture changes; back at the
        // start settings it is the start picture again, pixel for pixel.
        Image frame;
        const bool backAtStart =
            step.sectors == 36 && step.stacks == 18 && step.smooth && step.axis == 'Y';
        EXPECT_TRUE(session->waitForImage(
            run->window(),
            [&](const Image& shot) {
                return !(shot == previous) && (!backAtStart || shot == startFrame);
            },
            &frame))
            << (backAtStart ? "not the start picture again" : "the picture did not change");
        previous = frame;
    }
}

TEST_F(ModernWindowTest, TheLargestMeshIsBuiltAndDrawn) {
    start();
    const int sizes[][2] = {{72, 36}, {144, 72}, {288, 144}, {576, 288}, {1152, 576}, {2048, 1024}};
    std::string title;
    for (const auto& size : sizes) {
        ASSERT_TRUE(run->key("plus"));
        const std::string expected = expectedTitleStart(size[0], size[1], true, 'Y');
        title = waitForTitle(expected, std::chrono::seconds(120));
        ASSERT_EQ(title.rfind(expected, 0), 0U) << title;
    }
    double generationMs = -1;
    double uploadMs = -1;
    ASSERT_TRUE(titleTimes(title, &generationMs, &uploadMs)) << title;
    std::cout << "2048 x 1024: generated in " << generationMs << " ms, uploaded in " << uploadMs
              << " ms" << std::endl;

    // Drawn: the right sphere still wears the image where it sat, and the
    // middle one is all but covered by its 2048 meridians.
    const Projection projection;
    const Box middle = expectedSphereBox(projection, 0);
    const Box right = expectedSphereBox(projection, 2.5);
    const auto coloured = [](const Pixel& p) {
        return isRed(p) || isGreen(p) || isBlue(p) || isYellow(p);
    };
    Image frame;
    EXPECT_TRUE(session->waitForImage(
        run->window(),
        [&](const Image& shot) {
            return fractionInDisc(shot, right, 4, coloured) > 0.8 &&
                   fractionInDisc(shot, middle, 4, [](const Pixel& p) { return p == kEdge; }) > 0.5;
        },
        &frame, std::chrono::seconds(60)))
        << "right coloured " << fractionInDisc(frame, right, 4, coloured) << ", middle wired "
        << fractionInDisc(frame, middle, 4, [](const Pixel& p) { return p == kEdge; });
    expectBoxNear(measureBox(frame, widened(right, 20)), right, 3.0, "right sphere");
}

// At 2048 x 1024 a rebuild takes about a second: queued keys must not each
// cost one before Escape is read.
TEST_F(ModernWindowTest, ABurstOfMeshKeysAtTheLargestMeshEndsAtItsCountsAndEscapeStillQuits) {
    start();
    // One xdotool run sends them all, one after another, as a held key would.
    const auto press = [&](const std::vector<std::string>& keys) {
        std::vector<std::string> command = {"xdotool", "key"};
        command.insert(command.end(), keys.begin(), keys.end());
        const CommandResult result = session->run(command);
        return result.finished && result.exitStatus == 0;
    };
    ASSERT_TRUE(press(std::vector<std::string>(6, "plus")));
    std::string expected = expectedTitleStart(2048, 1024, true, 'Y');
    std::string title = waitForTitle(expected, std::chrono::seconds(120));
    ASSERT_EQ(title.rfind(expected, 0), 0U) << title;
    // One build takes about a second in an optimised build, where Escape must
    // end the program within 3 s; a sanitizer build takes ten times as long
    // for each, and is held to two builds. Queued keys that each rebuilt
    // would take thirty.
    double generationMs = 0;
    double uploadMs = 0;
    ASSERT_TRUE(titleTimes(title, &generationMs, &uploadMs)) << title;
    const double oneBuild = (generationMs + uploadMs) / 1000.0;
    const double escapeLimit = std::max(3.0, 2 * oneBuild);

    // 30 keys, then the title names the counts they asked for.
    std::vector<std::string> burst;
    for (int pair = 0; pair < 15; ++pair) {
        burst.insert(burst.end(), {"Left", "Down"});
    }
    ASSERT_TRUE(press(burst));
    expected = expectedTitleStart(2048 - 15, 1024 - 15, true, 'Y');
    title = waitForTitle(expected, std::chrono::seconds(20 + static_cast<int>(4 * oneBuild)));
    EXPECT_EQ(title.rfind(expected, 0), 0U) << title;

    // 30 more, and Escape behind them.
    burst.push_back("Escape");
    ASSERT_TRUE(press(burst));
    const auto sent = std::chrono::steady_clock::now();
    int status = -1;
    ASSERT_TRUE(run->process().waitForExit(std::chrono::seconds(60), &status));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - sent;
    std::cout << "Escape behind 30 mesh keys at 2048 x 1024: exit after " << taken.count() << " s"
              << std::endl;
    EXPECT_EQ(status, 0);
    EXPECT_LT(taken.count(), escapeLimit)
        << "Escape was honoured only after " << taken.count() << " s";
}

TEST_F(ModernWindowTest, ResizeKeepsSpheresRoundAndReportsTheNewSize) {
    start();
    ASSERT_TRUE(session->run({"xdotool", "windowsize", run->window(), "900", "400"}).finished);
    const std::string report =
        "window resized: 900 x 400\n=========================\n"
        "full window size with border: 900x400\nclient window size: 900x400\n"
        "=========================\n";
    const std::string output = outputEndingWith(*run, report, std::chrono::seconds(5));
    EXPECT_TRUE(endsWith(output, report)) << output;

    Projection resized;
    resized.width = 900;
    resized.height = 400;
    const Box middle = expectedSphereBox(resized, 0);
    Image frame;
    EXPECT_TRUE(session->waitForImage(
        run->window(),
        [&](const Image& shot) {
            if (shot.width != 900 || shot.height != 400) {
                return false;
            }
            const Box measured = measureBox(shot, widened(middle, 20));
            return std::abs(measured.left - middle.left) <= 3 &&
                   std::abs(measured.bottom - middle.bottom) <= 3;
        },
        &frame));
    ASSERT_EQ(frame.width, 900);
    const Box measured = measureBox(frame, widened(middle, 20));
    expectBoxNear(measured, middle, 3.0, "middle after resize");
    EXPECT_NEAR(measured.width(), measured.height(), 3.0) << "the middle sphere is not round";
}

// The i key, a click through the X server, and the line on standard output;
// then the wheel, a notch of which is two pixels of right-button drag.
TEST_F(ModernWindowTest, InspectModePrintsTheClickedVertexAndMarksItAndTheWheelZooms) {
    start();
    const std::chrono::seconds printing(10);
    const std::string on = "inspect mode on: a left click names the vertex under the pointer\n";
    ASSERT_TRUE(run->key("i"));
    ASSERT_TRUE(endsWith(outputEndingWith(*run, on, printing), on)) << run->output();

    const std::string dot = " \xC2\xB7 ";
    const std::string front = "middle sphere" + dot + "ring 9, sector 27, vertex 360" + dot +
                              "position (0.000, 0.000, 1.000)" + dot +
                              "normal (0.000, 0.000, 1.000)" + dot + "texture (0.750, 0.500)\n";
    ASSERT_TRUE(run->moveMouse(750, 250));
    ASSERT_TRUE(run->press(1));
    ASSERT_TRUE(run->release(1));
    EXPECT_TRUE(endsWith(outputEndingWith(*run, front, printing), front)) << run->output();

    // The mark: magenta at the vertex, which is where the pointer clicked.
    const auto magenta = [](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    Image marked;
    EXPECT_TRUE(session->waitForImage(
        run->window(), [&](const Image& shot) { return magenta(shot.at(750, 250)); }, &marked))
        << "no mark at the clicked vertex";

    const std::string nothing = "nothing under the pointer\n";
    ASSERT_TRUE(run->moveMouse(750, 20));
    ASSERT_TRUE(run->press(1));
    ASSERT_TRUE(run->release(1));
    EXPECT_TRUE(endsWith(outputEndingWith(*run, nothing, printing), nothing)) << run->output();
    EXPECT_TRUE(session->waitForImage(
        run->window(), [&](const Image& shot) { return shot == startFrame; }, &marked))
        << "the mark stayed after a click on the background";

    // X's button 4 is the wheel turned up: one notch brings the row 0.4 nearer.
    ASSERT_TRUE(run->moveMouse(750, 250));
    ASSERT_TRUE(run->press(4));
    ASSERT_TRUE(run->release(4));
    Projection nearer;
    nearer.viewDistance = 3.6;
    const Box middle = expectedSphereBox(nearer, 0);
    Image zoomed;
    EXPECT_TRUE(session->waitForImage(
        run->window(),
        [&](const Image& shot) {
            const Box measured = measureBox(shot, widened(middle, 20));
            return std::abs(measured.left - middle.left) <= 3 &&
                   std::abs(measured.top - middle.top) <= 3;
        },
        &zoomed));
    expectBoxNear(measureBox(zoomed, widened(middle, 20)), middle, 3.0, "middle, a notch nearer");
}

TEST_F(ModernWindowTest, EscapeEndsTheProcessWithStatusZero) {
    start();
    ASSERT_TRUE(run->key("Escape"));
    int status = -1;
    ASSERT_TRUE(run->process().waitForExit(std::chrono::seconds(20), &status));
    EXPECT_EQ(status, 0);
}

// Mesa's version override stands in for a driver without a 3.3 core profile.
TEST(ModernContextTest, WithoutA33CoreProfileItSaysWhatItGotAndEndsWithStatusOne) {
    XSession session(false);
    ASSERT_TRUE(session.ready()) << "no private X server";
    const struct {
        const char* override;
        const char* offered;
    } drivers[] = {{"3.2", "OpenGL 3.2 (Compatibility Profile) Mesa"}, {"2.1", "OpenGL 2.1 Mesa"}};
    for (const auto& driver : drivers) {
        SCOPED_TRACE(std::string("MESA_GL_VERSION_OVERRIDE=") + driver.override);
        const EndedRun run = runWithGlVersion(session, {SPHEREMODERN_PATH}, driver.override);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);

        EXPECT_EQ(run.errors.rfind(kAskedForTheCoreProfile + driver.offered, 0), 0U) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        // The sphere report comes before any window, and nothing after it.
        EXPECT_EQ(run.output.rfind("===== Sphere =====\n", 0), 0U) << run.output;
        EXPECT_EQ(run.output.find("window resized"), std::string::npos) << run.output;
    }
}

}  // namespace
