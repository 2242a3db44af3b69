// SPDX-License-Identifier: ISC
// The state with the bypass after the chunk: readers of the plain chunk
// (VST 2.4, LV2) stop before it, and a plain chunk restores with the bypass off.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "QNPlugin.h"

namespace {

std::vector<uint8_t> plainChunk(QNPlugin& plugin) {
    int32_t size = 0;
    const uint8_t* chunk = static_cast<const uint8_t*>(plugin.saveState(&size));
    return std::vector<uint8_t>(chunk, chunk + size);
}

TEST(PluginStateTrailer, KeepsTheBypassAfterThePlainChunk) {
    auto plugin = QNPlugin::create(nullptr);
    plugin->setParameter(0, 0.25f);
    plugin->setBypass(true);
    const std::vector<uint8_t> state = plugin->saveStateWithBypass();
    const std::vector<uint8_t> chunk = plainChunk(*plugin);
    ASSERT_EQ(state.size(), chunk.size() + QNPlugin::BYPASS_TRAILER_BYTES);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), state.begin()));

    auto fresh = QNPlugin::create(nullptr);
    ASSERT_TRUE(fresh->restoreStateWithBypass(state.data(), static_cast<int32_t>(state.size())));
    EXPECT_TRUE(fresh->getBypass());
    EXPECT_EQ(fresh->getParameter(0), 0.25f);

    // The same bytes as a plain chunk: the settings, and no bypass to know of.
    auto plain = QNPlugin::create(nullptr);
    std::vector<uint8_t> copy = state;
    ASSERT_TRUE(plain->restoreState(copy.data(), static_cast<int32_t>(copy.size())));
    EXPECT_EQ(plainChunk(*plain), chunk);
}

TEST(PluginStateTrailer, APlainChunkRestoresWithTheBypassOff) {
    auto source = QNPlugin::create(nullptr);
    source->setParameter(1, 0.75f);
    const std::vector<uint8_t> chunk = plainChunk(*source);
    auto plugin = QNPlugin::create(nullptr);
    plugin->setBypass(true);
    ASSERT_TRUE(plugin->restoreStateWithBypass(chunk.data(), static_cast<int32_t>(chunk.size())));
    EXPECT_FALSE(plugin->getBypass());
    EXPECT_EQ(plugin->getParameter(1), 0.75f);
}

TEST(PluginStateTrailer, ATrailerThatIsNoneLeavesTheBypassOff) {
    auto source = QNPlugin::create(nullptr);
    source->setBypass(true);
    std::vector<uint8_t> state = source->saveStateWithBypass();
    const size_t trailer = state.size() - QNPlugin::BYPASS_TRAILER_BYTES;
    // A wrong tag, a wrong length and a cut trailer.
    for (size_t at : {trailer, trailer + 7}) {
        std::vector<uint8_t> broken = state;
        broken[at] ^= 0xFF;
        auto plugin = QNPlugin::create(nullptr);
        ASSERT_TRUE(
            plugin->restoreStateWithBypass(broken.data(), static_cast<int32_t>(broken.size())));
        EXPECT_FALSE(plugin->getBypass()) << at;
    }
    auto plugin = QNPlugin::create(nullptr);
    ASSERT_TRUE(
        plugin->restoreStateWithBypass(state.data(), static_cast<int32_t>(state.size() - 1)));
    EXPECT_FALSE(plugin->getBypass());
}

}  // namespace
