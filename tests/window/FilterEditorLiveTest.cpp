// SPDX-License-Identifier: ISC
// The filter editor's live parts offscreen: the value read-out under the
// pointer and during gestures, the response curve following the parameters,
// and the window at 1.5x and 2x.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EditorPicture.h"
#include "OffscreenRender.h"
#include "VodrinFilter.h"
#include "VodrinFilterEditor.h"

namespace {

using VSTGUI::CPoint;
using VSTGUI::CRect;

void* const OFFSCREEN_WINDOW = reinterpret_cast<void*>(0x1);

unsigned long scriptedTicks(void* data) {
    return *static_cast<unsigned long*>(data);
}

// The host's side of automation: a change the editor sends is set on the effect.
bool applyAutomation(void* data, int32_t code, int32_t index, float value, void*, int32_t) {
    if (code == CALLBACK_AUTOMATE)
        static_cast<QNEffect*>(data)->setParameter(index, value, false, true);
    return false;
}

// A filter effect whose editor's changes reach it as a host's would.
std::unique_ptr<QNEffect> hostedFilter() {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    effect->setCallback(effect.get(), applyAutomation);
    return effect;
}

Picture pictureOf(VSTGUI::CFrame& frame, bool draw = true) {
    VSTGUI::FrameImage image = draw ? VSTGUI::renderFrame(frame) : VSTGUI::captureFrame(frame);
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = image.pixels;
    return picture;
}

int differingPixels(const Picture& a, const Picture& b, const CRect& area) {
    int count = 0;
    for (long y = area.top; y < area.bottom; ++y)
        for (long x = area.left; x < area.right; ++x)
            if (a.at(static_cast<int>(x), static_cast<int>(y)) !=
                b.at(static_cast<int>(x), static_cast<int>(y)))
                ++count;
    return count;
}

class WindowFilterEditorLive : public ::testing::Test {
protected:
    std::unique_ptr<QNEffect> effect{hostedFilter()};
    VodrinFilterEditor editor{effect.get(), 1.0};
    unsigned long now = 1000;

    void SetUp() override {
        editor.setTickSource(scriptedTicks, &now);
        ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    }
    VSTGUI::CFrame& frame() { return *editor.getFrame(); }
    std::string readout() { return editor.getValueReadout()->getText(); }
    // One idle refresh, as the host's timer gives it.
    void idle() {
        now += 50;
        editor.idle();
    }
};

struct HoverCase {
    const char* name;
    CPoint at;
    const char* text;  // the host's name, display and label texts; empty: hidden
};

class WindowFilterEditorHover : public WindowFilterEditorLive,
                                public ::testing::WithParamInterface<HoverCase> {};

// The texts are those a VST host reads at the defaults (names within 8
// characters: "EQ Freq x10" is "EQ x10" there).
TEST_P(WindowFilterEditorHover, ShowsTheHostsTextsOfTheControlUnderThePointer) {
    frame().onMouseMoved(GetParam().at);
    EXPECT_EQ(readout(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowFilterEditorHover,
    ::testing::Values(HoverCase{"GainKnob", CPoint(90, 78), "EQ Gain: 0.0 dB"},
                      HoverCase{"FreqKnob", CPoint(365, 78), "EQ Freq: 230.0 Hz"},
                      HoverCase{"ActiveButton", CPoint(166, 131), "Active: On"},
                      HoverCase{"FreqX10Button", CPoint(291, 131), "EQ x10: Off"},
                      HoverCase{"CurvePanel", CPoint(228, 80), ""},
                      HoverCase{"Background", CPoint(20, 180), ""}),
    [](const ::testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

TEST_F(WindowFilterEditorLive, TheReadOutGoesWhenThePointerLeavesAndLeavesNoTrace) {
    const Picture before = pictureOf(frame());
    frame().onMouseMoved(CPoint(90, 78));
    const Picture shown = pictureOf(frame());
    const CRect strip = VodrinFilterEditor::readoutRect();
    EXPECT_GT(differingPixels(before, shown, strip), 100);
    // Nothing outside the read-out's strip changes.
    EXPECT_EQ(differingPixels(before, shown, CRect(0, 0, 456, strip.top)), 0);
    EXPECT_EQ(differingPixels(before, shown, CRect(0, strip.bottom, 456, 196)), 0);
    frame().onMouseExited();
    EXPECT_EQ(readout(), "");
    frame().idle();
    EXPECT_EQ(differingPixels(before, pictureOf(frame(), false), CRect(0, 0, 456, 196)), 0);
}

TEST_F(WindowFilterEditorLive, TheReadOutFollowsTheHostsChangesWhileHovered) {
    frame().onMouseMoved(CPoint(90, 78));
    effect->setParameter(0, 1.0f, false, false);
    idle();
    EXPECT_EQ(readout(), "EQ Gain: 6.0 dB");
}

TEST_F(WindowFilterEditorLive, ADragShowsTheNewValueWhereverThePointerGoes) {
    editor.setKnobMode(VSTGUI::kLinearMode);
    VSTGUI::ScriptedPointer pointer;
    // 100 pixels to the right of the gain knob, out of it and over the panel.
    pointer.addDrag(CPoint(90, 78), CPoint(190, 78), 10, VSTGUI::kLButton);
    frame().setPointerSource(&pointer);
    CPoint where(90, 78);
    frame().mouse(nullptr, where, VSTGUI::kLButton);
    frame().setPointerSource(nullptr);
    EXPECT_EQ(effect->getParameter(0), 1.0f);
    // Still over the knob as far as the frame heard: the new value.
    EXPECT_EQ(readout(), "EQ Gain: 6.0 dB");
    frame().onMouseMoved(CPoint(190, 78));
    EXPECT_EQ(readout(), "");
}

TEST_F(WindowFilterEditorLive, AWheelTurnShowsTheNewValue) {
    frame().onWheel(nullptr, CPoint(365, 78), 1.0f);
    // 0.5 + 0.035 lies between the table's 200 and 260 Hz: 200 + 60 * 0.885.
    EXPECT_EQ(readout(), "EQ Freq: 253.1 Hz");
}

struct CurveCase {
    const char* name;
    int32_t index;
    float value;
};

class WindowFilterEditorCurve : public WindowFilterEditorLive,
                                public ::testing::WithParamInterface<CurveCase> {};

TEST_P(WindowFilterEditorCurve, FollowsAParameterChange) {
    // Start from a tilt, so that the corner's moves show too.
    effect->setParameter(0, 0.2f, false, false);
    idle();
    const Picture before = pictureOf(frame());
    effect->setParameter(GetParam().index, GetParam().value, false, false);
    idle();
    frame().idle();
    const Picture after = pictureOf(frame(), false);
    const CRect panel = VodrinFilterEditor::responsePanelRect();
    EXPECT_GT(differingPixels(before, after, panel), 20);
    EXPECT_EQ(differingPixels(before, after, CRect(0, 0, 456, panel.top)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowFilterEditorCurve,
    ::testing::Values(CurveCase{"EqGain", 0, 0.9f}, CurveCase{"EqFreq", 1, 0.9f},
                      CurveCase{"EqFreqX10", 2, 1.0f}, CurveCase{"Active", 3, 0.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

// A window system redraws what a menu or another window uncovered, often a
// strip of the panel, in the same event pump as the idle that found the
// settings changed: the rest of the panel must still follow the change.
TEST_F(WindowFilterEditorLive, TheCurveFollowsAChangeWhenAnExposeCoversPartOfIt) {
    idle();
    pictureOf(frame());
    effect->setParameter(2, 1.0f, false, false);  // a preset turning "EQ Freq x10" on
    effect->setParameter(0, 0.8f, false, false);
    editor.getResponseView()->refresh();
    const CRect panel = VodrinFilterEditor::responsePanelRect();
    frame().drawRect(nullptr, CRect(panel.left, panel.top, panel.left + 40, panel.top + 12));
    idle();
    const Picture shown = pictureOf(frame(), false);

    std::unique_ptr<QNEffect> freshEffect(createQNEffect(2, 0));
    freshEffect->setParameter(2, 1.0f, false, false);
    freshEffect->setParameter(0, 0.8f, false, false);
    VodrinFilterEditor fresh(freshEffect.get(), 1.0);
    ASSERT_TRUE(fresh.open(OFFSCREEN_WINDOW));
    const Picture expected = pictureOf(*fresh.getFrame());
    EXPECT_EQ(differingPixels(expected, shown, panel), 0);
}

// The brightest curve pixel of a column lies where the response puts it.
TEST_F(WindowFilterEditorLive, TheCurveLiesAtTheResponseOfTheSettings) {
    effect->setParameter(0, 0.0f, false, false);  // lows up by 6 dB
    idle();
    const Picture shown = pictureOf(frame());
    const VodrinFilterResponseView* view = editor.getResponseView();
    ASSERT_NE(view, nullptr);
    const FilterResponse response(view->getSettings());
    for (double frequency : {40.0, 300.0, 2000.0, 12000.0}) {
        const int x = static_cast<int>(view->xForFrequency(frequency));
        const CRect plot = view->getPlotArea();
        int brightest = -1;
        int best = -1;
        for (int y = static_cast<int>(plot.top); y < plot.bottom; ++y) {
            const uint32_t p = shown.at(x, y);
            const int amber = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(p & 0xFF);
            if (amber > best) {
                best = amber;
                brightest = y;
            }
        }
        EXPECT_NEAR(brightest, view->yForDb(response.magnitudeDb(frequency)), 1.5) << frequency;
    }
}

struct ScaledCase {
    double scale;
    int width;
    int height;
};

class WindowFilterEditorScaled : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(WindowFilterEditorScaled, ReportsTheScaledSizeAndKeepsTheLayoutInUnits) {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    VodrinFilterEditor editor(effect.get(), GetParam().scale);
    VSTGUI::ERect* rect = nullptr;
    ASSERT_TRUE(editor.getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, GetParam().width);
    EXPECT_EQ(rect->bottom - rect->top, GetParam().height);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    EXPECT_EQ(editor.getFrame()->getViewSize(), CRect(0, 0, 456, 196));
    EXPECT_EQ(editor.getControls()[0]->getViewSize(), CRect(62, 50, 118, 107));
    const Picture shown = pictureOf(*editor.getFrame());
    EXPECT_EQ(shown.width, GetParam().width);
    EXPECT_EQ(shown.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFilterEditorScaled,
                         ::testing::Values(ScaledCase{1.0, 456, 196}, ScaledCase{1.5, 684, 294},
                                           ScaledCase{2.0, 912, 392}));

TEST(WindowFilterEditorAt2x, DrawsTheTwoTimesImagesWhereTheLayoutPutsThem) {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    effect->setParameter(0, 0.25f, false, false);
    effect->setParameter(2, 1.0f, false, false);
    VodrinFilterEditor editor(effect.get(), 2.0);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    EditorLook look;
    look.gainPicture = 15;
    look.freqX10On = true;
    const Picture expected = composeEditorAt2x(look);
    const Picture actual = pictureOf(*editor.getFrame());
    ASSERT_EQ(actual.width, expected.width);
    EXPECT_EQ(countMismatches(expected, actual, 0, 0, expected.width, expected.height), 0)
        << describeFirstMismatch(expected, actual, 0, 0, expected.width, expected.height);
}

TEST(WindowFilterEditorAt2x, ClicksAnswerAtTheScaledPlaces) {
    std::unique_ptr<QNEffect> effect = hostedFilter();
    VodrinFilterEditor editor(effect.get(), 2.0);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    // The left button is held; mouse() takes the host's pixels. "EQ Freq x10"
    // sits at (277, 117) units, (554, 234) pixels.
    VSTGUI::ScriptedPointer pressed;
    pressed.add(CPoint(0, 0), VSTGUI::kLButton);
    editor.getFrame()->setPointerSource(&pressed);
    editor.mouse(291, 131);  // the 1x place: the curve panel at 2x
    EXPECT_EQ(effect->getParameter(2), 0.0f);
    editor.mouse(582, 262);
    EXPECT_EQ(effect->getParameter(2), 1.0f);
    editor.getFrame()->setPointerSource(nullptr);
}

// The curve panel's axis labels, at every scale: grey text right of the 100,
// 1k and 10k lines at the bottom and above the +6 and -6 dB lines at the left,
// and none where no label belongs (right of the unlabelled 200 Hz line).
struct LabelCase {
    const char* name;
    double scale;
};

class WindowFilterEditorLabels : public ::testing::TestWithParam<LabelCase> {};

// Pixels of label grey (red, green and blue alike, brighter than the grid)
// inside a box given in units, at the picture's scale.
int labelPixels(const Picture& picture, double scale, double left, double top, double right,
                double bottom) {
    int count = 0;
    for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
        for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
            const uint32_t p = picture.at(x, y);
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            if (r > 60 && std::abs(r - g) < 12 && std::abs(r - b) < 12) ++count;
        }
    return count;
}

TEST_P(WindowFilterEditorLabels, LabelTheDecadesAndTheDbLines) {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    effect->setParameter(3, 0.0f, false, false);  // off: a flat curve, clear of the labels
    VodrinFilterEditor editor(effect.get(), GetParam().scale);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    const Picture shown = pictureOf(*editor.getFrame());
    const VodrinFilterResponseView* view = editor.getResponseView();
    ASSERT_NE(view, nullptr);
    const CRect plot = view->getPlotArea();
    const double scale = GetParam().scale;
    auto belowRightOf = [&](double frequency) {
        const double x = std::floor(view->xForFrequency(frequency)) + 1;
        return labelPixels(shown, scale, x, plot.bottom - 10, x + 9, plot.bottom - 1);
    };
    auto aboveLine = [&](double db) {
        const double y = std::floor(view->yForDb(db));
        return labelPixels(shown, scale, plot.left + 1, y - 9, plot.left + 10, y - 1);
    };
    const int minimum = static_cast<int>(4 * scale * scale);
    const int seen[6] = {belowRightOf(100.0), belowRightOf(1000.0), belowRightOf(10000.0),
                         aboveLine(6.0),      aboveLine(-6.0),      belowRightOf(200.0)};
    EXPECT_TRUE(seen[0] >= minimum && seen[1] >= minimum && seen[2] >= minimum &&
                seen[3] >= minimum && seen[4] >= minimum && seen[5] == 0)
        << "100: " << seen[0] << ", 1k: " << seen[1] << ", 10k: " << seen[2] << ", +6: " << seen[3]
        << ", -6: " << seen[4] << ", 200 (none): " << seen[5] << " (at least " << minimum << ")";
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFilterEditorLabels,
                         ::testing::Values(LabelCase{"At1x", 1.0}, LabelCase{"At1_5x", 1.5},
                                           LabelCase{"At2x", 2.0}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
