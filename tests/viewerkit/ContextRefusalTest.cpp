// When a viewer refuses its GL context, and the words it uses: what asks for
// an indirect context, which version and renderer strings show that nothing
// can be drawn, and the lines built from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "ViewerWindow.h"

namespace {

// Takes its own copy of the vector so that the program's name can go in front, where argv[0]
// belongs: no arguments give a count of 1, and -indirect alone gives 2.
ViewerCommandLine commandLineOf(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "sphereviewer");
    return parseViewerCommandLine(int(arguments.size()), arguments.data());
}

TEST(ContextRefusal, IndirectIsAskedForByTheOptionOrByMesasYes) {
    // The near misses pin down a whole-word match: "yess" and "11" would pass a test of the first
    // letters only. The byte 0x11 differs from '1' (0x31) only in the bit 0x20 that tells upper
    // from lower case in ASCII letters, so a comparison that drops this bit for every character
    // would take it for a yes.
    const struct {
        bool option;           // -indirect on the command line
        const char* variable;  // LIBGL_ALWAYS_INDIRECT; nullptr: unset
        bool byOption;
        const char* kept;  // the variable as kept: "" when it asks for nothing
    } cases[] = {
        {false, nullptr, false, ""},
        {true, nullptr, true, ""},
        // Mesa's yes, in any case.
        {false, "1", false, "1"},
        {false, "true", false, "true"},
        {false, "Yes", false, "Yes"},
        {false, "Y", false, "Y"},
        {true, "1", true, "1"},
        // Anything else leaves Mesa's contexts direct.
        {false, "0", false, ""},
        {false, "", false, ""},
        {false, "no", false, ""},
        {false, "yess", false, ""},
        {false, "11", false, ""},
        {false, "\x11", false, ""},
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, hence the test first; the brackets
        // tell an empty variable, [], from an unset one.
        SCOPED_TRACE(std::string(c.option ? "-indirect, " : "") +
                     (c.variable == nullptr ? "unset" : std::string("[") + c.variable + "]"));
        const ViewerCommandLine line = c.option ? commandLineOf({"-indirect"}) : commandLineOf({});
        // The value is passed in, not set in the environment, so the rows cannot affect one
        // another.
        const IndirectRequest request = indirectRequest(line, c.variable);
        EXPECT_EQ(request.byOption, c.byOption);
        EXPECT_EQ(request.variable, c.kept);
        // Either source is enough: -indirect with the variable unset asks, while "0" without the
        // option is kept as "" and does not.
        EXPECT_EQ(request.asked(), c.byOption || c.kept[0] != '\0');
    }
}

TEST(ContextRefusal, AContextWithoutVersionOrRendererCannotDraw) {
    // Null and empty count alike as missing, and an empty result means that both names are there.
    // The row "1.1" with "x" shows that neither an old version nor an odd renderer is refused
    // here.
    const struct {
        const char* version;
        const char* renderer;
        const char* missing;
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)", ""},
        {"1.1", "x", ""},
        {"", "", "no version and no renderer"},
        {nullptr, nullptr, "no version and no renderer"},
        {"", "llvmpipe", "no version"},
        {nullptr, "llvmpipe", "no version"},
        {"2.1 Mesa", "", "no renderer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version == nullptr ? "null" : c.version) + " / " +
                     (c.renderer == nullptr ? "null" : c.renderer));
        EXPECT_EQ(missingContextNames(c.version, c.renderer), c.missing);
    }
}

TEST(ContextRefusal, TheLinesNameWhatAskedForIndirectAndWhatToDo) {
    IndirectRequest none;
    IndirectRequest option;
    option.byOption = true;
    // Copied from option, so byOption stays true and the advice has to name both remedies.
    IndirectRequest both = option;
    both.variable = "yes";
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {unusableContextLine("spheretest", "no renderer", none),
         "spheretest: the GL context gives no renderer, as an indirect or broken one does; "
         "nothing can be drawn in it"},
        {unusableContextLine("spheretest", "no version", both),
         "spheretest: the GL context gives no version, as an indirect or broken one does; "
         "nothing can be drawn in it; -indirect and LIBGL_ALWAYS_INDIRECT=yes ask for an "
         "indirect one: run without -indirect and unset LIBGL_ALWAYS_INDIRECT"},
        {noIndirectContextLine("spheretest", option),
         "spheretest: -indirect asks for an indirect GL context, and the X server made none (an "
         "X.Org server makes them only when started with +iglx); run without -indirect"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, c.expected);
    }
}

}  // namespace
