// SPDX-License-Identifier: ISC
// The plug-in's X11 UI in an LV2 host of ours: the UI binary loaded with
// dlopen and driven through its descriptor with the parent, touch and resize
// features, embedded in a window on a private Xvfb, idled through its idle
// interface and used with synthetic pointer events.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorPicture.h"
#include "FilterFactoryPresets.h"
#include "FilterHostUnits.h"
#include "HostWindow.h"
#include "LV2UridMap.h"
#include "Lv2TestSupport.h"
#include "PointerGestures.h"
#include "XvfbDisplay.h"

namespace {

// Opens the UI binary's editor in windows on a virtual X display and checks what it draws, what it
// reports to the host and what it leaves after cleanup. The fixture loads the library and makes
// the parent window, and open() builds the feature list and instantiates the UI with UiHost as its
// controller. UiHost records writes, touches and resize requests. Nothing moves unless a test
// calls idle, so tests wait by idling until the captured pixels or the recorded events match.
XvfbDisplay* const xvfb = registerXvfbDisplay();

constexpr int EDITOR_WIDTH = 456;
constexpr int EDITOR_HEIGHT = 196;
constexpr uint32_t EQ_GAIN_PORT = 0;
// The gain knob's place in the window.
constexpr int KNOB_LEFT = 62;
constexpr int KNOB_TOP = 50;

// What the UI told the host, in order.
struct HostEvent {
    enum Kind { WRITE, TOUCH_ON, TOUCH_OFF } kind;
    uint32_t port;
    // Carries a value for WRITE alone; touch events store 0 here.
    float value;
};

struct UiHost {
    std::vector<HostEvent> events;
    // Atomic because the drag test's pointer thread reads it while the test thread idles the UI.
    std::atomic<bool> touched{false};
    std::atomic<bool> released{false};
    int resizedWidth = 0;
    int resizedHeight = 0;

    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer) {
        auto* host = static_cast<UiHost*>(controller);
        // Format 0 is LV2's plain float control value. Anything else is dropped without being
        // recorded, so it would not show up in events.
        if (format != 0 || size != sizeof(float)) return;
        host->events.push_back({HostEvent::WRITE, port, *static_cast<const float*>(buffer)});
    }
    static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
        auto* host = static_cast<UiHost*>(handle);
        host->events.push_back({grabbed ? HostEvent::TOUCH_ON : HostEvent::TOUCH_OFF, port, 0.0f});
        (grabbed ? host->touched : host->released) = true;
    }
    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        auto* host = static_cast<UiHost*>(handle);
        host->resizedWidth = width;
        host->resizedHeight = height;
        return 0;
    }
};

// The pointer off every window the tests open, so that no read-out shows
// whatever an earlier test in this process left it over.
void movePointerAway() {
    XTestPointer pointer(xvfb->name());
    if (pointer.usable()) pointer.moveTo(EDITOR_WIDTH + 100, 3 * (EDITOR_HEIGHT + 50));
}

class Lv2Ui : public ::testing::Test {
protected:
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    std::unique_ptr<HostWindow> window;
    UiHost host;
    // The touch and resize data are fixture members because the UI calls back long after open()
    // has returned, when that function's local feature array is gone.
    LV2UI_Touch touchFeatureData{&host, UiHost::touch};
    LV2UridMap map;
    LV2UI_Resize resizeFeatureData{&host, UiHost::resize};

    void SetUp() override {
        // Skipping here leaves library null, and TearDown still runs, which is why it tests the
        // pointer before dlclose.
        if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        library =
            dlopen((lv2test::bundle() + "/vodrin-filter-ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(
            dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        window = std::make_unique<HostWindow>(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT);
        ASSERT_NE(window->handle(), nullptr);
    }

    void TearDown() override {
        // The window goes before the library is unloaded.
        window.reset();
        if (library != nullptr) dlclose(library);
    }

    // sampleRate 0: the host tells the UI no rate.
    LV2UI_Handle open(HostWindow& in, LV2UI_Widget* widget, bool withParent = true,
                      float sampleRate = 0.0f) {
        const LV2_Feature parent = {LV2_UI__parent, in.handle()};
        const LV2_Feature touch = {LV2_UI__touch, &touchFeatureData};
        const LV2_Feature resize = {LV2_UI__resize, &resizeFeatureData};
        LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0,
                                         map.map(LV2_PARAMETERS__sampleRate), sizeof(float),
                                         map.map(LV2_ATOM__Float), &sampleRate},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature mapFeature = {LV2_URID__map, map.feature()};
        const LV2_Feature optionsFeature = {LV2_OPTIONS__options, options};
        const LV2_Feature* features[] = {&touch,
                                         &resize,
                                         &mapFeature,
                                         sampleRate > 0.0f ? &optionsFeature : &touch,
                                         withParent ? &parent : nullptr,
                                         nullptr};
        return descriptor->instantiate(descriptor, lv2test::pluginUri().c_str(),
                                       lv2test::bundle().c_str(), UiHost::write, &host, widget,
                                       features);
    }

    int idle(LV2UI_Handle ui) {
        // LV2 idle returns 0 while the UI is open, so -1 for a missing interface cannot be
        // mistaken for success.
        auto* interface = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        return interface != nullptr ? interface->idle(ui) : -1;
    }

    bool idleUntil(LV2UI_Handle ui, const std::function<bool()>& done, int limitMs = 3000) {
        // The idle call is the polling step itself: the test thread is what drives the UI, and
        // plain sleeping would not let it redraw or take events.
        return pollUntil([&] { idle(ui); }, done, limitMs);
    }

    // Pixels of the gain knob that differ from the knob showing picture.
    int gainKnobMismatches(HostWindow& in, int picture) {
        // Builds the expected editor with just the gain picture changed and compares the knob's 56
        // by 56 square, x 62 to 118 and y 50 to 106. Differences elsewhere in the window do not
        // count.
        EditorLook look;
        look.gainPicture = picture;
        return countMismatches(composeEditor(look), in.capture(EDITOR_WIDTH, EDITOR_HEIGHT),
                               KNOB_LEFT, KNOB_TOP, KNOB_LEFT + 56, KNOB_TOP + 56);
    }

    // Drags from the editor point (x, y) in steps of (dx, dy) pixels with
    // the UI idling, once the knob shows its default; false when the drag
    // could not be made or the gesture did not end.
    bool dragGainKnob(LV2UI_Handle ui, int fromX, int fromY, int dx, int dy, int steps) {
        if (!idleUntil(ui, [&] { return gainKnobMismatches(*window, 30) == 0; })) return false;
        int x = 0, y = 0;
        if (!window->toScreen(fromX, fromY, x, y)) return false;
        XTestPointer pointer(xvfb->name());
        if (!pointer.usable()) return false;
        std::atomic<bool> driven{false};
        std::thread user([&] {
            // Released 60 ms after the last move.
            dragBy(
                pointer, x, y, dx, dy, steps, [&] { return host.touched.load(); },
                [] { return false; }, 60);
            driven = true;
        });
        const bool ended = idleUntil(
            ui, [&] { return driven.load() && host.released.load(); }, 8000);
        user.join();
        return ended;
    }
};

TEST_F(Lv2Ui, OpensIntoTheHostsWindowAtItsSizeAndIdles) {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(*window, &widget);
    ASSERT_NE(ui, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(window->sizeOf(widget, width, height));
    // Child count, widget size and requested size are compared in one go, so a failure prints them
    // together.
    const int seen[5] = {window->childCount(), width, height, host.resizedWidth,
                         host.resizedHeight};
    const int expected[5] = {1, EDITOR_WIDTH, EDITOR_HEIGHT, EDITOR_WIDTH, EDITOR_HEIGHT};
    EXPECT_TRUE(std::equal(seen, seen + 5, expected))
        << seen[0] << " " << seen[1] << "x" << seen[2] << " " << seen[3] << "x" << seen[4];
    EXPECT_EQ(idle(ui), 0);
    descriptor->cleanup(ui);
}

TEST_F(Lv2Ui, WithoutAParentWindowItIsRefused) {
    LV2UI_Widget widget = nullptr;
    // A refused UI gives a null handle, so there is nothing to clean up.
    EXPECT_EQ(open(*window, &widget, false), nullptr);
}

TEST_F(Lv2Ui, AHostPortChangeMovesTheKnob) {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(*window, &widget);
    ASSERT_NE(ui, nullptr);
    // Waits for the starting picture first: gain 0.5 is the middle, picture 30 of 0 to 60. Without
    // this the later match with 60 would not prove that the port event moved the knob.
    ASSERT_TRUE(idleUntil(ui, [&] { return gainKnobMismatches(*window, 30) == 0; }));
    // The highest tilt, in the port's unit (dB): the knob's last picture.
    const float highest = static_cast<float>(FilterHostUnits::gainToHost(1.0f));
    descriptor->port_event(ui, EQ_GAIN_PORT, sizeof highest, 0, &highest);
    EXPECT_TRUE(idleUntil(ui, [&] { return gainKnobMismatches(*window, 60) == 0; }));
    // If the UI wrote the value back, a host change would return to the host as if the user had
    // made it.
    EXPECT_TRUE(host.events.empty()) << "a port event is no edit";
    descriptor->cleanup(ui);
}

TEST_F(Lv2Ui, ADragReachesTheHostAsPortWritesInsideOneTouchGesture) {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(*window, &widget);
    ASSERT_NE(ui, nullptr);
    // Pressed at the top of the knob, then carried up and to the right.
    ASSERT_TRUE(dragGainKnob(ui, KNOB_LEFT + 28, KNOB_TOP + 8, 3, -3, 10));

    const std::vector<HostEvent>& e = host.events;
    ASSERT_GE(e.size(), 3u);
    bool inside = e.front().kind == HostEvent::TOUCH_ON && e.back().kind == HostEvent::TOUCH_OFF;
    for (size_t i = 1; i + 1 < e.size(); ++i)
        inside = inside && e[i].kind == HostEvent::WRITE && e[i].port == EQ_GAIN_PORT;
    EXPECT_TRUE(inside && e.front().port == EQ_GAIN_PORT && e.back().port == EQ_GAIN_PORT);
    // Turned up: a positive tilt in dB.
    EXPECT_GT(e[e.size() - 2].value, 1.0f);
    descriptor->cleanup(ui);
}

// LV2 has no knob mode: a drag is linear, whatever point it starts from. At
// the lower left of the knob (near its lowest angle) a turning knob would
// jump down; dragged straight up, a linear one rises from where it was.
TEST_F(Lv2Ui, ADragUpwardsRaisesTheValueWhereverItStarts) {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(*window, &widget);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(dragGainKnob(ui, KNOB_LEFT + 10, KNOB_TOP + 46, 0, -2, 10));

    const float start = static_cast<float>(FilterHostUnits::gainToHost(0.5f));
    std::vector<float> written;
    for (const HostEvent& event : host.events)
        if (event.kind == HostEvent::WRITE && event.port == EQ_GAIN_PORT)
            written.push_back(event.value);
    ASSERT_FALSE(written.empty());
    for (float value : written) EXPECT_GE(value, start);
    // 20 pixels up: a tenth of the knob's travel.
    EXPECT_FLOAT_EQ(written.back(), static_cast<float>(FilterHostUnits::gainToHost(0.6f)));
    descriptor->cleanup(ui);
}

// The editor draws the filter's response at the rate the plug-in runs at: a
// UI told 44.1 kHz looks as one told nothing (the plug-in's own starting
// rate), one told 96 kHz draws another curve.
TEST_F(Lv2Ui, TheResponseIsDrawnAtTheHostsSampleRate) {
    movePointerAway();
    HostWindow second(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT, 0, EDITOR_HEIGHT + 50);
    HostWindow third(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT, 0, 2 * (EDITOR_HEIGHT + 50));
    HostWindow* windows[3] = {window.get(), &second, &third};
    const float rates[3] = {0.0f, 44100.0f, 96000.0f};
    Picture shown[3];
    for (int k = 0; k < 3; ++k) {
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = open(*windows[k], &widget, true, rates[k]);
        ASSERT_NE(ui, nullptr);
        // The highs lifted fully, where the rates differ most.
        const float highest = static_cast<float>(FilterHostUnits::gainToHost(1.0f));
        descriptor->port_event(ui, EQ_GAIN_PORT, sizeof highest, 0, &highest);
        ASSERT_TRUE(idleUntil(ui, [&] { return gainKnobMismatches(*windows[k], 60) == 0; }));
        for (int round = 0; round < 5; ++round) {
            idle(ui);
            sleepMs(10);
        }
        shown[k] = windows[k]->capture(EDITOR_WIDTH, EDITOR_HEIGHT);
        descriptor->cleanup(ui);
    }
    const int untoldAgainst44k =
        countMismatches(shown[0], shown[1], 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0);
    const int at44kAgainst96k =
        countMismatches(shown[1], shown[2], 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0);
    EXPECT_TRUE(untoldAgainst44k == 0 && at44kAgainst96k > 0)
        << untoldAgainst44k << " " << at44kAgainst96k;
}

TEST_F(Lv2Ui, CleanupWithTheUiOpenLeavesNothingBehind) {
    // A second UI keeps the thread's event loop running after the first is
    // gone: a timer left behind by the first would fire on freed memory.
    HostWindow otherWindow(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT, 0, EDITOR_HEIGHT + 50);
    LV2UI_Widget otherWidget = nullptr;
    LV2UI_Handle other = open(otherWindow, &otherWidget);
    ASSERT_NE(other, nullptr);
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(*window, &widget);
    ASSERT_NE(ui, nullptr);
    idle(ui);
    ASSERT_EQ(window->childCount(), 1);
    descriptor->cleanup(ui);
    EXPECT_EQ(window->childCount(), 0);
    // Twelve rounds of 10 ms give a leftover timer at least 120 ms to fire while the other UI's
    // idle runs the loop.
    for (int round = 0; round < 12; ++round) {
        idle(other);
        sleepMs(10);
    }
    // The remaining UI must still show its starting knob, untouched by the first one's cleanup.
    EXPECT_EQ(gainKnobMismatches(otherWindow, 30), 0);
    descriptor->cleanup(other);
    EXPECT_EQ(otherWindow.childCount(), 0);
}

// The ports' host values for a set of normalised values in index order.
std::vector<float> hostValuesOf(const float (&values)[4]) {
    return {static_cast<float>(FilterHostUnits::gainToHost(values[0])),
            static_cast<float>(FilterHostUnits::frequencyToHost(values[1])), values[2], values[3]};
}

void sendPorts(const LV2UI_Descriptor* descriptor, LV2UI_Handle ui,
               const std::vector<float>& values) {
    for (uint32_t port = 0; port < values.size(); ++port)
        descriptor->port_event(ui, port, sizeof(float), 0, &values[port]);
}

// A host that applies a preset or restores a state changes several ports at
// once, and its automation one port at a time, with no control of the window
// touched: after idling, the window shows what a UI opened at those settings
// shows, every pixel (the curve included).
struct HostChange {
    std::string name;
    std::vector<float> ports;  // every parameter port's host value
};

std::vector<HostChange> hostChanges() {
    std::vector<HostChange> changes;
    for (int p = 1; p < FilterFactoryPresets::COUNT; ++p) {
        const FilterFactoryPreset& preset = FilterFactoryPresets::presets()[p];
        changes.push_back({std::string("preset ") + preset.name, hostValuesOf(preset.values)});
    }
    const float defaults[4] = {0.5f, 0.5f, 0.0f, 1.0f};
    const float moved[4] = {0.85f, 0.9f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        float values[4] = {defaults[0], defaults[1], defaults[2], defaults[3]};
        values[i] = moved[i];
        changes.push_back({"port " + std::to_string(i) + " alone", hostValuesOf(values)});
    }
    return changes;
}

TEST_F(Lv2Ui, AHostsChangesRedrawTheWholeWindow) {
    movePointerAway();
    HostWindow freshWindow(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT, 0, EDITOR_HEIGHT + 50);
    auto settle = [&](LV2UI_Handle ui) {
        for (int round = 0; round < 6; ++round) {
            idle(ui);
            sleepMs(25);
        }
    };
    for (const HostChange& change : hostChanges()) {
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle shown = open(*window, &widget);
        ASSERT_NE(shown, nullptr);
        settle(shown);
        sendPorts(descriptor, shown, change.ports);
        settle(shown);
        const Picture changed = window->capture(EDITOR_WIDTH, EDITOR_HEIGHT);

        LV2UI_Widget freshWidget = nullptr;
        LV2UI_Handle fresh = open(freshWindow, &freshWidget);
        ASSERT_NE(fresh, nullptr);
        sendPorts(descriptor, fresh, change.ports);
        settle(fresh);
        const Picture expected = freshWindow.capture(EDITOR_WIDTH, EDITOR_HEIGHT);
        descriptor->cleanup(fresh);
        descriptor->cleanup(shown);
        EXPECT_EQ(countMismatches(expected, changed, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0), 0)
            << change.name << ": "
            << describeFirstMismatch(expected, changed, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0);
    }
}

}  // namespace
