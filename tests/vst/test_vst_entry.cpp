// SPDX-License-Identifier: ISC
// The module's entry and its link: what a host finds in the file, and how it
// answers hosts it cannot serve.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "VstTestHost.h"

namespace {

std::set<std::string> definedDynamicSymbols(const std::string& path) {
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        size_t space = text.rfind(' ');
        names.insert(space == std::string::npos ? text : text.substr(space + 1));
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

TEST(VstEntry, ModulesExportOnlyTheEntry) {
    for (const char* path : {VODRIN_FILTER_MODULE, PROBE_STD}) {
        EXPECT_EQ(definedDynamicSymbols(path), std::set<std::string>{"VSTPluginMain"}) << path;
    }
}

TEST(VstEntry, InternalNamesAreNotVisible) {
    VstModule module(VODRIN_FILTER_MODULE);
    ASSERT_NE(module.entry(), nullptr);
    for (const char* name :
         {"main", "createQNEffect", "_Z14createQNEffectii", "qn_strncpy", "_Z10qn_strncpyPcPKcjj",
          "_Z20createEffectInstancePFlP7AEffectiilPvfE"})
        EXPECT_EQ(module.symbol(name), nullptr) << name;
}

TEST(VstEntry, HostsTooOldGetNoEffect) {
    VstModule module(VODRIN_FILTER_MODULE);
    TestHost host;
    host.version = 0;
    EXPECT_EQ(host.create(module.entry()), nullptr);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(module.entry()(nullptr), nullptr);
}

size_t entriesIn(const char* folder) {
    size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

TEST(VstEntry, ScanningCreatesAndClosesAtOnce) {
    // Hosts scan by creating instances: that opens no file or display and
    // starts no thread.
    VstModule module(VODRIN_FILTER_MODULE);
    TestHost host;
    size_t threads = entriesIn("/proc/self/task");
    size_t files = entriesIn("/proc/self/fd");
    ASSERT_GT(threads, 2u);
    for (int i = 0; i < 20; ++i) {
        Instance plugin(host, module.entry());
        ASSERT_NE(plugin.effect, nullptr);
        EXPECT_EQ(entriesIn("/proc/self/task"), threads);
        EXPECT_EQ(entriesIn("/proc/self/fd"), files);
        EXPECT_EQ(plugin.text(effGetEffectName, 0, 32), "vodrin filter");
    }
}

TEST(VstEntry, ReloadingStartsAfresh) {
    // A module unloads fully when closed: nothing of it stays mapped, so a
    // later load shares no state with the earlier one.
    {
        VstModule module(VODRIN_FILTER_MODULE);
        TestHost host;
        Instance plugin(host, module.entry());
        plugin.set(0, 0.125f);
    }
    EXPECT_EQ(dlopen(VODRIN_FILTER_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr);
    VstModule module(VODRIN_FILTER_MODULE);
    TestHost host;
    Instance plugin(host, module.entry());
    EXPECT_EQ(plugin.get(0), 0.5f);
}

}  // namespace
