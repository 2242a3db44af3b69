// SPDX-License-Identifier: ISC
// Which scale the desktop asks for: the override, GDK_SCALE, Xft.dpi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DesktopScale.h"

using namespace VSTGUI;

namespace {

// Tests the scale lookup in two layers. Tables of cases feed the helpers that snap a factor, read
// one from text and read one from X resources, where 0.0 stands for no usable factor. The fixture
// tests then call desktopScaleFactor itself with chosen environment variables. As the environment
// belongs to the whole process, the fixture saves and clears the variables before each test and
// puts them back afterwards.
struct SnapCase {
    double factor;
    double expected;
};

class GuiScaleSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(GuiScaleSnap, GoesToTheNearestStep) {
    EXPECT_EQ(snapScaleFactor(GetParam().factor), GetParam().expected);
}

// The steps are 1, 1.5 and 2. Halfway values go down (1.25 to 1, 1.75 to 1.5), values beyond the
// ends go to the nearest end, and zero or negative factors give 0.0.
INSTANTIATE_TEST_SUITE_P(Gui, GuiScaleSnap,
                         ::testing::Values(SnapCase{1.0, 1.0}, SnapCase{0.75, 1.0},
                                           SnapCase{1.25, 1.0}, SnapCase{1.3, 1.5},
                                           SnapCase{1.5, 1.5}, SnapCase{1.75, 1.5},
                                           SnapCase{1.8, 2.0}, SnapCase{3.0, 2.0},
                                           SnapCase{0.0, 0.0}, SnapCase{-2.0, 0.0}));

struct TextCase {
    const char* text;
    double expected;
};

class GuiScaleText : public ::testing::TestWithParam<TextCase> {};

// The text as a whole must be a number: "1.5" and " 2 " are accepted, while "2x" is refused for
// its tail. Negative, nan, empty and null texts give 0.0.
TEST_P(GuiScaleText, ReadsWholeNumbersOnly) {
    EXPECT_EQ(scaleFactorFromText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Gui, GuiScaleText,
                         ::testing::Values(TextCase{"2", 2.0}, TextCase{"1.5", 1.5},
                                           TextCase{" 2 ", 2.0}, TextCase{"", 0.0},
                                           TextCase{"2x", 0.0}, TextCase{"big", 0.0},
                                           TextCase{"-1", 0.0}, TextCase{"nan", 0.0},
                                           TextCase{nullptr, 0.0}));

struct ResourceCase {
    const char* resources;
    double expected;
};

class GuiScaleResources : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(GuiScaleResources, TakesXftDpiOver96) {
    EXPECT_DOUBLE_EQ(scaleFactorFromResources(GetParam().resources), GetParam().expected);
}

// 192 / 96 is 2 and 144 / 96 is 1.5. The entry may stand between others or lack a final newline,
// but its name must match exactly, so Xft.dpix and *.dpi are ignored.
INSTANTIATE_TEST_SUITE_P(
    Gui, GuiScaleResources,
    ::testing::Values(ResourceCase{"Xft.dpi:\t192\n", 2.0},
                      ResourceCase{"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
                      ResourceCase{"Xft.dpi: 96", 1.0}, ResourceCase{"Xft.dpi:\tlarge\n", 0.0},
                      ResourceCase{"Xft.dpix:\t192\n", 0.0}, ResourceCase{"*.dpi:\t192\n", 0.0},
                      ResourceCase{"", 0.0}, ResourceCase{nullptr, 0.0}));

// The environment in order: our override, then the toolkit's.
class GuiDesktopScale : public ::testing::Test {
protected:
    void SetUp() override {
        keep("VODRIN_UI_SCALE", ours);
        keep("GDK_SCALE", toolkit);
        keep("DISPLAY", display);
        unsetenv("DISPLAY");  // no X resources in these cases
    }
    void TearDown() override {
        restore("VODRIN_UI_SCALE", ours);
        restore("GDK_SCALE", toolkit);
        restore("DISPLAY", display);
    }
    // Whether the variable was set is kept apart from its value, because an empty variable and an
    // absent one must each come back as they were.
    struct Kept {
        bool set = false;
        std::string value;
    };
    static void keep(const char* name, Kept& kept) {
        const char* v = std::getenv(name);
        kept.set = v != nullptr;
        // Copied into a string before unsetenv, after which the pointer from getenv may no longer
        // be valid.
        kept.value = v ? v : "";
        unsetenv(name);
    }
    static void restore(const char* name, const Kept& kept) {
        // A variable that was absent is removed again, which also clears what the test body set.
        if (kept.set)
            setenv(name, kept.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Kept ours, toolkit, display;
};

TEST_F(GuiDesktopScale, IsOneWhenNothingSays) {
    EXPECT_EQ(desktopScaleFactor(), 1.0);
}

TEST_F(GuiDesktopScale, TakesTheToolkitsScale) {
    setenv("GDK_SCALE", "2", 1);
    EXPECT_EQ(desktopScaleFactor(), 2.0);
}

TEST_F(GuiDesktopScale, OurOverrideWinsOverTheToolkit) {
    setenv("GDK_SCALE", "2", 1);
    setenv("VODRIN_UI_SCALE", "1", 1);
    // An override of 1 is a real answer and not the same as none: it holds the scale at 1 against
    // the toolkit's 2.
    EXPECT_EQ(desktopScaleFactor(), 1.0);
    setenv("VODRIN_UI_SCALE", "1.5", 1);
    EXPECT_EQ(desktopScaleFactor(), 1.5);
}

TEST_F(GuiDesktopScale, AnUnreadableOverrideIsPassedOver) {
    // Text that is no number counts as no answer, so the search goes on to GDK_SCALE instead of
    // stopping at 1.
    setenv("VODRIN_UI_SCALE", "huge", 1);
    setenv("GDK_SCALE", "2", 1);
    EXPECT_EQ(desktopScaleFactor(), 2.0);
}

}  // namespace
