// SPDX-License-Identifier: ISC
// vodrin-render screenshot under an Xvfb of the test's own: a third-party
// editor, our filter's editor once it has one, and the failures a host meets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PngCheck.h"
#include "ToolTestSupport.h"
#include "XvfbDisplay.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

// Runs the screenshot command on plug-ins and judges each run by its exit code, its standard error
// and the PNG it leaves in a TempDir. The tests that draw on the shared display skip when its name
// is empty, and those that need an installed or built plug-in skip when it is absent. Successful
// grabs mostly go through expectEditorPicture, which holds the size the tool reports against the
// size of the PNG. DisplayOverride changes the environment of this whole process, so it is kept in
// a block around a single run.
static XvfbDisplay* display = registerXvfbDisplay();

// "screenshot: 633x225 editor ..." -> 633, 225.
bool reportedSize(const std::string& out, int& width, int& height) {
    // Both numbers must convert: with no "screenshot:" line, or one that gives no size, sscanf
    // returns less than 2 and the caller gets false. Width may already have been written by then,
    // so neither value counts unless the result is true.
    return std::sscanf(tooltest::lineWith(out, "screenshot:").c_str(), "screenshot: %dx%d", &width,
                       &height) == 2;
}

// DISPLAY changed for one test and put back after it.
class DisplayOverride {
public:
    // A null value removes DISPLAY, which is not the same as setting it to an empty string.
    explicit DisplayOverride(const char* value) {
        // The old value is copied before setenv or unsetenv runs, because the pointer from getenv
        // need not stay valid after either.
        if (const char* old = std::getenv("DISPLAY")) saved_ = old, had_ = true;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayOverride() {
        if (had_)
            setenv("DISPLAY", saved_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::string saved_;
    // Tells a DISPLAY that was unset from one that was set but empty; saved_ is empty in both
    // cases.
    bool had_ = false;
};

std::string zamEditor() {
    // The first of these that is installed wins, so which plug-in is tested depends on the
    // machine.
    for (const char* name : {"ZamEQ2-vst.so", "ZamComp-vst.so", "ZamGate-vst.so"}) {
        const std::string path = tooltest::installedPlugin(name);
        if (!path.empty()) return path;
    }
    // An empty path tells the callers to skip, not to fail.
    return "";
}

// The ASSERTs here return from this helper only. The calling test goes on to its next line even
// after a fatal failure, so later steps must cope with a missing picture.
void expectEditorPicture(const ProcessResult& r, const std::string& png) {
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    int width = 0, height = 0;
    ASSERT_TRUE(reportedSize(r.err, width, height)) << r.err;
    const tooltest::PngSummary picture = tooltest::readPng(png);
    ASSERT_TRUE(picture.readable) << png;
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    // A blank or flatly filled window has the right size too, so the count of colours is what
    // shows that something was drawn.
    EXPECT_GT(picture.distinctColours, 16) << "the editor drew nothing";
}

TEST(ToolsScreenshot, ThirdPartyEditorIsCaptured) {
    if (display->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    const std::string plugin = zamEditor();
    if (plugin.empty())
        GTEST_SKIP() << "no Zam plug-in with an editor installed under /usr/lib/vst";
    TempDir dir;
    const ProcessResult r =
        runRender({"screenshot", plugin, "-o", dir.file("zam.png"), "--idle-ms", "300"});
    // Only this message turns a failure into a skip; a non-zero exit for another reason goes on to
    // expectEditorPicture and fails there.
    if (r.exitCode != 0 && contains(r.err, "no editor")) GTEST_SKIP() << plugin << " has no editor";
    expectEditorPicture(r, dir.file("zam.png"));
    EXPECT_FALSE(contains(r.err, "private Xvfb")) << "the display given was not used";
}

// Without DISPLAY the tool brings its own X server and stops it after.
TEST(ToolsScreenshot, PrivateServerWhenNoDisplayIsSet) {
    const std::string plugin = zamEditor();
    if (plugin.empty())
        GTEST_SKIP() << "no Zam plug-in with an editor installed under /usr/lib/vst";
    TempDir dir;
    ProcessResult r;
    {
        // The block ends right after the run, so DISPLAY is back before the checks and for the
        // tests that follow.
        DisplayOverride none(nullptr);
        r = runRender({"screenshot", plugin, "-o", dir.file("zam.png"), "--idle-ms", "300"});
    }
    if (r.exitCode != 0 && contains(r.err, "no editor")) GTEST_SKIP() << plugin << " has no editor";
    expectEditorPicture(r, dir.file("zam.png"));
    EXPECT_TRUE(contains(r.err, "private Xvfb")) << r.err;
}

TEST(ToolsScreenshotVodrin, FilterEditorAtItsDefaults) {
    if (display->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    const std::string plugin = tooltest::vodrinFilterPlugin();
    if (!tooltest::fileExists(plugin)) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    const ProcessResult r = runRender({"screenshot", plugin, "-o", dir.file("filter.png")});
    // Either message counts as an editor that is not there yet; other failures still fail the
    // test.
    if (r.exitCode != 0 && (contains(r.err, "no editor") || contains(r.err, "reports no size")))
        GTEST_SKIP() << "the filter has no editor yet: " << r.err;
    expectEditorPicture(r, dir.file("filter.png"));
    // A parameter set on the command line shows on the knob.
    const ProcessResult turned =
        runRender({"screenshot", plugin, "-o", dir.file("turned.png"), "--param", "EQ Gain=0"});
    expectEditorPicture(turned, dir.file("turned.png"));
    EXPECT_NE(tooltest::readBytes(dir.file("filter.png")),
              tooltest::readBytes(dir.file("turned.png")))
        << "the editor looks the same with EQ Gain at 0";
}

// The grab waits for an editor that takes over a second to draw (the fixed
// half second of old caught it half drawn), and says so when one never settles.
TEST(ToolsScreenshot, WaitsUntilTheEditorHasDrawn) {
    if (display->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    TempDir dir;
    const std::string plugin = tooltest::fixturePlugin("slow_editor");
    ProcessResult r = runRender({"screenshot", plugin, "-o", dir.file("slow.png")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_FALSE(contains(r.err, "warning")) << describe(r);
    const tooltest::PngSummary picture = tooltest::readPng(dir.file("slow.png"));
    ASSERT_TRUE(picture.readable);
    ASSERT_EQ(picture.width * picture.height, 160 * 120);
    // 160 * 60 is 9600 pixels, and the two halves together make the 19200 asserted above, so a
    // grab with part of either half undrawn falls short in one of the counts.
    EXPECT_EQ(picture.countNear(0x3366cc), 160 * 60) << "the upper half is not all drawn";
    EXPECT_EQ(picture.countNear(0xff9933), 160 * 60) << "the lower half is not all drawn";

    // An editor that never settles is still a success: exit code 0 and a readable picture, with a
    // warning that repeats the 400 ms given here.
    r = runRender({"screenshot", plugin, "-o", dir.file("busy.png"), "--param", "Animate=1",
                   "--idle-ms", "400"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "warning: the editor was still changing after 400 ms"))
        << describe(r);
    EXPECT_TRUE(tooltest::readPng(dir.file("busy.png")).readable);
}

TEST(ToolsScreenshotVodrin, APointerRestingOnAKnobShowsItsReadOut) {
    if (display->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    const std::string plugin = tooltest::vodrinFilterPlugin();
    if (!tooltest::fileExists(plugin)) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    // The top-left corner, over no control, and the gain knob's centre.
    const ProcessResult away =
        runRender({"screenshot", plugin, "-o", dir.file("away.png"), "--pointer", "0,0"});
    expectEditorPicture(away, dir.file("away.png"));
    // Only the pointer position differs from the run before, so a difference between the pictures
    // is put down to it.
    const ProcessResult over =
        runRender({"screenshot", plugin, "-o", dir.file("over.png"), "--pointer", "90,78"});
    expectEditorPicture(over, dir.file("over.png"));
    EXPECT_NE(tooltest::readBytes(dir.file("away.png")), tooltest::readBytes(dir.file("over.png")))
        << "the editor looks the same with the pointer on the gain knob";
}

TEST(ToolsScreenshot, APointerWithoutBothCoordinatesIsAUsageError) {
    TempDir dir;
    const ProcessResult r = runRender(
        {"screenshot", tooltest::vodrinFilterPlugin(), "-o", dir.file("s.png"), "--pointer", "90"});
    // Bad usage exits with 2, while the failures in ReportsWhatStopsIt exit with 1. The test
    // checks for neither a display nor a built filter, so it relies on the argument being refused
    // first.
    EXPECT_EQ(r.exitCode, 2) << describe(r);
    EXPECT_TRUE(contains(r.err, "--pointer")) << r.err;
}

TEST(ToolsScreenshot, ReportsWhatStopsIt) {
    if (display->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    struct Case {
        const char* display;  // nullptr: the test's Xvfb
        std::string plugin;
        const char* message;
    };
    // The last two cases use the same plug-in, so the message has to follow the display: with no
    // server at :9873 the tool must report that, not the editor's refusal.
    const Case cases[] = {
        {nullptr, tooltest::fixturePlugin("good"), "the plug-in has no editor"},
        {nullptr, tooltest::fixturePlugin("one_pole"), "refused to open its editor"},
        {":9873", tooltest::fixturePlugin("one_pole"), "no X server"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a picture left by one cannot be blamed on the next.
        TempDir dir;
        ProcessResult r;
        {
            DisplayOverride over(c.display ? c.display : display->name().c_str());
            r = runRender({"screenshot", c.plugin, "-o", dir.file("s.png")});
        }
        EXPECT_EQ(r.exitCode, 1) << describe(r);
        EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << r.err;
        EXPECT_FALSE(tooltest::fileExists(dir.file("s.png"))) << "a failed grab left a picture";
    }
}

}  // namespace
