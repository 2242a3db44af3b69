// SPDX-License-Identifier: ISC
// The module's entry, factory and descriptor as a CLAP host meets them, and
// an instance under a host that offers no extension (Qtractor's scanner).
#include <gtest/gtest.h>

#include <cstring>

#include "ClapTestSupport.h"

using namespace clap;
using namespace vodrin::claphost;
using namespace vodrin::claptest;

// Reads the module's entry, factory and descriptor first through the C tables, then through
// plug-in instances. The tests share one loaded module, which filterModule() opens on first use
// and holds for the life of the binary, while freshFilter() builds a new instance for each test,
// so no parameter value or activation carries over. The plug-in count is asserted before the first
// description is read, since an empty list has no element 0.
TEST(ClapEntry, DeclaresOnePluginOfCommonVersionWithTheFiltersIdentity) {
    auto module = filterModule();
    const clap_version& v = module->entry().clap_version;
    EXPECT_EQ((std::vector<uint32_t>{v.major, v.minor, v.revision}),
              (std::vector<uint32_t>{1, 1, 6}));
    ASSERT_EQ(module->plugins().size(), 1u);
    const ClapDescription& d = module->plugins()[0];
    EXPECT_EQ(d.id, "com.zorvan.vodrin-filter");
    EXPECT_EQ(d.name, "vodrin filter");
    EXPECT_EQ(d.vendor, "zorvan");
    EXPECT_EQ(d.versionText, "1.0.0");
    EXPECT_EQ(d.features, (std::vector<std::string>{"audio-effect", "equalizer", "stereo"}));
}

TEST(ClapEntry, TheFactoryAnswersOnlyItsOwnIdAndItsOwnPlugin) {
    auto module = filterModule();
    EXPECT_EQ(module->entry().get_factory("clap.preset-discovery-factory"), nullptr);
    EXPECT_EQ(module->entry().get_factory(nullptr), nullptr);
    const clap_plugin_factory* factory = module->factory();
    // The module holds one plug-in, so index 1 is the first one out of range.
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    ClapHost host;
    EXPECT_EQ(factory->create_plugin(factory, host.table(), "com.zorvan.other"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, host.table(), nullptr), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "com.zorvan.vodrin-filter"), nullptr);
    // A pre-release host (0.x) is refused.
    clap_host old = *host.table();
    // Only the version differs from the host table accepted elsewhere, so a null answer below can
    // come from nothing else.
    old.clap_version = {0, 26, 0};
    EXPECT_EQ(factory->create_plugin(factory, &old, "com.zorvan.vodrin-filter"), nullptr);
}

TEST(ClapEntry, OffersItsExtensionsAndNoNotePorts) {
    auto filter = freshFilter();
    for (const char* id :
         {"clap.audio-ports", "clap.params", "clap.state", "clap.latency", "clap.render",
          "clap.gui", "clap.timer-support", "clap.posix-fd-support"})
        EXPECT_NE(filter->extension(id), nullptr) << id;
    for (const char* id : {"clap.note-ports", "clap.tail", "clap.audio-ports-config", ""})
        EXPECT_EQ(filter->extension(id), nullptr) << id;
    // Asked on the plug-in's own table, so the null id reaches the plug-in itself.
    EXPECT_EQ(filter->plugin()->get_extension(filter->plugin(), nullptr), nullptr);
}

// A scanner's host answers null to every extension: the plug-in still comes
// up, describes itself, keeps its state and goes.
TEST(ClapEntry, AScanningHostWithoutExtensionsGetsTheWholeDescription) {
    auto filter = freshFilter(false);
    EXPECT_EQ(filter->inputChannels(), 2);
    EXPECT_EQ(filter->outputChannels(), 2);
    EXPECT_EQ(filter->parameters().size(), 5u);
    std::vector<uint8_t> state;
    EXPECT_TRUE(filter->saveState(state));
    // The bytes just saved must be accepted back, even with no host extension to report the change
    // to.
    EXPECT_TRUE(filter->loadState(state));
    ASSERT_TRUE(filter->prepare(48000.0, 1024, 2048));
    Stereo in = noise(512), out(512);
    EXPECT_EQ(filter->process(in.pointers(), out.pointers(), 512), CLAP_PROCESS_CONTINUE);
}
