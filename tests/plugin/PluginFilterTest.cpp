// SPDX-License-Identifier: ISC
// The filter through the plug-in core: the identity it declares, its
// parameters described for every format, its state chunk and its editor part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreTestEffect.h"
#include "QNEditor.h"
#include "QNPluginEditor.h"

namespace {

TEST(PluginFilter, TheModulesIdentityIsTheFilters) {
    const QNPluginIdentity& identity = getQNPluginIdentity();
    EXPECT_STREQ(identity.name, "vodrin filter");
    EXPECT_STREQ(identity.vendor, "zorvan");
    EXPECT_STREQ(identity.product, "zorvan vodrin filter");
    EXPECT_EQ(identity.version, 1000);
    EXPECT_EQ(identity.uniqueID, 0x687A716B);  // 'h' 'z' 'q' 'k'
    EXPECT_EQ(identity.pluginType, 2);
    EXPECT_EQ(identity.channelMode, 0);
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    ASSERT_NE(plugin, nullptr);
    // Compares addresses: the plug-in refers to the module's one identity object and not to a
    // copy.
    EXPECT_EQ(&plugin->getIdentity(), &identity);
    EXPECT_EQ(plugin->getEffect().getPluginType(), 2);
    EXPECT_EQ(plugin->getPluginClass(), QNPluginClass::EFFECT);
}

TEST(PluginFilter, ATestEffectsIdentityDiffersInEveryField) {
    const QNPluginIdentity& filter = getQNPluginIdentity();
    CorePlugin core;
    const QNPluginIdentity& own = core.plugin.getIdentity();
    EXPECT_STRNE(own.name, filter.name);
    EXPECT_STRNE(own.vendor, filter.vendor);
    EXPECT_STRNE(own.product, filter.product);
    EXPECT_NE(own.version, filter.version);
    EXPECT_NE(own.uniqueID, filter.uniqueID);
    EXPECT_STRNE(own.uri, filter.uri);
    // Compared as raw bytes over the whole array, because the test identity fills it with 16
    // characters and no terminator.
    EXPECT_NE(std::memcmp(own.classID, filter.classID, sizeof own.classID), 0);
}

TEST(PluginFilter, ChannelsLatencyAndPrecision) {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    // The yes/no answers become 1 or 0 so that all eight fit one vector and a failure prints them
    // together. In order: two host inputs, at most two outputs, two inputs and two outputs in use,
    // mono possible, a latency of 16, double processing and soft bypass.
    EXPECT_EQ(std::vector<int32_t>(
                  {plugin->getHostInputCount(), plugin->getMaxOutputs(), plugin->getInputCount(),
                   plugin->getOutputCount(), plugin->canMono() ? 1 : 0, plugin->getLatency(),
                   plugin->canProcessDouble() ? 1 : 0, plugin->hasSoftBypass() ? 1 : 0}),
              std::vector<int32_t>({2, 2, 2, 2, 1, 16, 1, 1}));
}

TEST(PluginFilter, ParametersDescribeThemselves) {
    struct Case {
        int32_t index;
        const char* name;
        const char* shortName;
        const char* unit;
        float defaultValue;
        // 1 for the continuous parameters, 2 for the switches with their two positions.
        int32_t steps;
        bool isSwitch;
        // Differs from the index: "Active" is the last parameter but comes first in display order.
        int32_t displayIndex;
    } cases[] = {
        {0, "EQ Gain", "EQ G", "dB (+ highs up, - lows up)", 0.5f, 1, false, 1},
        {1, "EQ Freq", "EQ F", "Hz", 0.5f, 1, false, 2},
        {2, "EQ Freq x10", "EQ x10", "", 0.0f, 2, true, 3},
        {3, "Active", "Active", "", 1.0f, 2, true, 0},
    };
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    ASSERT_EQ(plugin->getParameterCount(), 4);
    for (const auto& c : cases) {
        QNParameterInfo info;
        ASSERT_TRUE(plugin->getParameterInfo(c.index, info)) << c.index;
        EXPECT_EQ(std::vector<std::string>({info.name, info.shortName, info.unit}),
                  std::vector<std::string>({c.name, c.shortName, c.unit}))
            << c.index;
        // Counts and flags are cast to float to share one vector with the default. The closing
        // 1.0f expects each parameter to be automatable.
        EXPECT_EQ(
            std::vector<float>({info.defaultValue, static_cast<float>(info.stepCount),
                                info.isSwitch ? 1.0f : 0.0f, static_cast<float>(info.displayIndex),
                                info.automatable ? 1.0f : 0.0f}),
            std::vector<float>({c.defaultValue, static_cast<float>(c.steps),
                                c.isSwitch ? 1.0f : 0.0f, static_cast<float>(c.displayIndex),
                                1.0f}))
            << c.index;
    }
    QNParameterInfo outside;
    // Tests 5 and not 4: the effect has four parameters, but index 4 is the bypass, which the core
    // adds and also describes.
    EXPECT_FALSE(plugin->getParameterInfo(5, outside));
    EXPECT_FALSE(plugin->getParameterInfo(-1, outside));
}

TEST(PluginFilter, DisplayTextsForGivenValues) {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    // The filter names the switches' values; its continuous parameters show
    // only the value in force.
    struct Case {
        int32_t index;
        float value;
        bool known;
        const char* text;
    } cases[] = {{2, 0.0f, true, "Off"},
                 {2, 1.0f, true, "On"},
                 {3, 0.0f, true, "Off"},
                 {3, 0.7f, true, "On"},
                 {0, 0.5f, false, ""}};
    for (const auto& c : cases) {
        // One char more than the length of 8 passed below, leaving room for the terminator. Zeroed
        // for each case, so no text carries over from the one before.
        char text[9] = {};
        // A switch takes values between its ends, so 0.7 reads "On". For the continuous parameter
        // 0 the answer is false and the text stays empty, even though 0.5 is its default.
        EXPECT_EQ(plugin->getParameterDisplayForValue(c.index, c.value, text, 8), c.known)
            << c.index;
        EXPECT_STREQ(text, c.text) << c.index;
    }
    char current[9] = {};
    // No value is passed here: the text is that of the value in force, and parameter 1 still
    // stands at its default of 0.5, shown as 230.0.
    plugin->getParameterDisplay(1, current, 8);
    EXPECT_STREQ(current, "230.0");
}

TEST(PluginFilter, StateIsThePmtrChunkInOneBufferOwnedByThePlugin) {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    // Moved off the default of 0.5, so the second plug-in can only show 0.25 if the restore really
    // set it.
    plugin->setParameter(0, 0.25f);
    int32_t size = 0;
    void* first = plugin->saveState(&size);
    ASSERT_EQ(size, 56);
    EXPECT_EQ(std::memcmp(first, "Pmtr", 4), 0);
    // Copied out because the buffer belongs to the plug-in, and the next saveState hands out the
    // same address again.
    std::vector<uint8_t> saved(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + size);
    int32_t again = 0;
    EXPECT_EQ(plugin->saveState(&again), first);
    EXPECT_EQ(again, size);

    std::unique_ptr<QNPlugin> other = QNPlugin::create(nullptr);
    EXPECT_TRUE(other->restoreState(saved.data(), size));
    EXPECT_EQ(other->getParameter(0), 0.25f);
    int32_t otherSize = 0;
    auto* restored = static_cast<uint8_t*>(other->saveState(&otherSize));
    // Saving the restored plug-in must give the same 56 bytes, which covers the rest of the chunk
    // as well as the one parameter checked above.
    EXPECT_EQ(std::vector<uint8_t>(restored, restored + otherSize), saved);
}

TEST(PluginFilter, UnusableStateIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Null and empty both pass a size of 0; this flag forces the null pointer, since data() of
        // an empty vector may or may not be null.
        bool passNull;
    } cases[] = {
        {"null", {}, true},
        {"empty", {}, false},
        {"three bytes", {'P', 'm', 't'}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
        // A value other than the default, so that a refused restore which reset the parameters
        // would be noticed too.
        plugin->setParameter(0, 0.25f);
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_FALSE(plugin->restoreState(c.passNull ? nullptr : bytes.data(),
                                          static_cast<int32_t>(bytes.size())))
            << c.name;
        EXPECT_EQ(plugin->getParameter(0), 0.25f) << c.name;
    }
}

TEST(PluginFilter, ProgramNameIsDefaultAndCutToTwentyFour) {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    // 24 characters and the terminator.
    char name[25] = {};
    plugin->getProgramName(name, 24);
    EXPECT_STREQ(name, "Default");
    // 30 characters, of which the first 24, "a" to "x", come back.
    plugin->setProgramName("abcdefghijklmnopqrstuvwxyz1234");
    plugin->getProgramName(name, 24);
    EXPECT_STREQ(name, "abcdefghijklmnopqrstuvwx");
}

TEST(PluginFilter, TheEditorPartGivesTheWindowSize) {
    // With the window part given, the plug-in has an editor. The wrapper below only borrows that
    // pointer and is declared later, so it goes before the plug-in does.
    std::unique_ptr<QNPlugin> plugin =
        QNPlugin::create(nullptr, QNPluginParts::window(qn_linkedEditorFactory()));
    ASSERT_NE(plugin->getEditor(), nullptr);
    QNPluginEditor editor(plugin->getEditor());
    int32_t width = 0;
    int32_t height = 0;
    // Both sizes start at 0, so 456 and 196 must come from this call; the test itself opens no
    // window first.
    EXPECT_TRUE(editor.getSize(&width, &height));
    EXPECT_EQ(width, 456);
    EXPECT_EQ(height, 196);
    EXPECT_FALSE(editor.hasIdleTimer());
}

}  // namespace
