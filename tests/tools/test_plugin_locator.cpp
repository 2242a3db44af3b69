// SPDX-License-Identifier: ISC
// Plug-ins named by path, bundle, LV2 URI or name, found in each format's
// folders: the standard ones, or those of the *_PATH variables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PluginFolders.h"
#include "PluginLocator.h"
#include "ToolTestSupport.h"

namespace {

using vodrin::host::locatePlugin;
using vodrin::host::pluginFoldersFor;
using vodrin::host::PluginFormat;
using vodrin::host::PluginLocation;
using vodrin::host::PluginNotFound;

// The variable and home arrive as plain arguments, so a row can describe any environment without
// changing the real one; nullptr means unset. The expected list is compared as a vector, so the
// order of the folders counts as well as their presence.
struct FolderCase {
    PluginFormat format;
    const char* variable;
    const char* home;
    std::vector<std::string> expected;
};

TEST(HostPluginFolders, VariableOrHomeThenSystemFolders) {
    // A set variable replaces both the home and the system folders, and its empty entries are
    // dropped: "/a::/b:" gives only /a and /b. An empty variable counts as unset, and without a
    // usable home only the system folders remain.
    const FolderCase cases[] = {
        {PluginFormat::lv2, "/a::/b:", "/home/u", {"/a", "/b"}},
        {PluginFormat::vst3,
         nullptr,
         "/home/u",
         {"/home/u/.vst3", "/usr/local/lib/vst3", "/usr/lib/vst3"}},
        {PluginFormat::lv2, "", "/home/u", {"/home/u/.lv2", "/usr/local/lib/lv2", "/usr/lib/lv2"}},
        {PluginFormat::clap, nullptr, nullptr, {"/usr/local/lib/clap", "/usr/lib/clap"}},
        // A HOME that is not an absolute path names no folder.
        {PluginFormat::vst3, nullptr, "relative", {"/usr/local/lib/vst3", "/usr/lib/vst3"}},
        {PluginFormat::vst2,
         nullptr,
         "/h",
         {"/h/.vst", "/h/.lxvst", "/usr/local/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/vst",
          "/usr/lib/lxvst"}},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(pluginFoldersFor(c.format, c.variable, c.home), c.expected)
            << formatWord(c.format) << " " << (c.variable ? c.variable : "(unset)");
}

// Private folders holding the four builds of the filter, named by the
// *_PATH variables for the life of the fixture.
class HostPluginLocator : public ::testing::Test {
protected:
    // Each ASSERT ends the setup at the first failure, and googletest then skips the test body, so
    // no test runs against half-filled folders.
    void SetUp() override {
        // No variable points to "empty"; it serves as a directory that exists but is no bundle.
        for (const char* folder : {"vst", "vst3", "lv2", "clap", "empty"})
            ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0700), 0);
        // Links give each build a path inside the private folders, and the tests expect that path
        // back rather than the link's target.
        ASSERT_EQ(symlink(tooltest::vodrinFilterPlugin().c_str(),
                          dir.file("vst/vodrin-filter.so").c_str()),
                  0);
        ASSERT_EQ(symlink(VODRIN_FILTER_VST3_BUNDLE, dir.file("vst3/vodrin-filter.vst3").c_str()),
                  0);
        ASSERT_EQ(symlink(VODRIN_FILTER_LV2_BUNDLE, dir.file("lv2/vodrin-filter.lv2").c_str()), 0);
        ASSERT_EQ(symlink(VODRIN_FILTER_CLAP_MODULE, dir.file("clap/vodrin-filter.clap").c_str()),
                  0);
        // The last argument, 1, overwrites an inherited value. Otherwise plug-ins installed on the
        // machine could join the search and change the count of matches.
        setenv("VST_PATH", dir.file("vst").c_str(), 1);
        setenv("VST3_PATH", dir.file("vst3").c_str(), 1);
        setenv("LV2_PATH", dir.file("lv2").c_str(), 1);
        setenv("CLAP_PATH", dir.file("clap").c_str(), 1);
    }
    // The variables belong to the whole process, so they are removed here to keep later tests from
    // searching folders that go away with the fixture.
    void TearDown() override {
        for (const char* variable : {"VST_PATH", "VST3_PATH", "LV2_PATH", "CLAP_PATH"})
            unsetenv(variable);
    }
    // Returns the text of PluginNotFound, or an empty string when the name was found, so a check
    // for expected words then fails. Other exceptions pass through and fail the test.
    std::string failureOf(const std::string& named) {
        try {
            locatePlugin(named);
        } catch (const PluginNotFound& e) {
            return e.what();
        }
        return "";
    }
    tooltest::TempDir dir;
};

TEST_F(HostPluginLocator, AmbiguousNameListsEveryFormat) {
    // Without a prefix the name matches one build in each of the four folders, which is an error
    // rather than a silent choice.
    const std::string message = failureOf("vodrin filter");
    EXPECT_TRUE(tooltest::contains(message, "names 4 plug-ins")) << message;
    for (const char* format :
         {"(VST 2.4, ", "(VST3, ", "(LV2, urn:zorvan:vodrin-filter)", "(CLAP, "})
        EXPECT_TRUE(tooltest::contains(message, format)) << message;
}

// The prefix limits the search to one format, while the name itself matches loosely: case does not
// matter, and a space, hyphen or underscore all reach "vodrin-filter".
TEST_F(HostPluginLocator, FormatPrefixPicksOne) {
    const PluginLocation vst3 = locatePlugin("vst3:vodrin filter");
    EXPECT_EQ(vst3.format, PluginFormat::vst3);
    EXPECT_EQ(vst3.path, dir.file("vst3/vodrin-filter.vst3"));
    const PluginLocation lv2 = locatePlugin("lv2:Vodrin-Filter");
    EXPECT_EQ(lv2.format, PluginFormat::lv2);
    EXPECT_EQ(lv2.uri, "urn:zorvan:vodrin-filter");
    const PluginLocation vst2 = locatePlugin("vst2:vodrin_filter");
    EXPECT_EQ(vst2.format, PluginFormat::vst2);
    EXPECT_EQ(vst2.path, dir.file("vst/vodrin-filter.so"));
    const PluginLocation clap = locatePlugin("clap:vodrin filter");
    EXPECT_EQ(clap.format, PluginFormat::clap);
    EXPECT_EQ(clap.path, dir.file("clap/vodrin-filter.clap"));
}

TEST_F(HostPluginLocator, UriAndPathsNameTheirFormat) {
    EXPECT_EQ(locatePlugin("urn:zorvan:vodrin-filter").format, PluginFormat::lv2);
    // A bundle path is enough to learn the plug-in's URI, and the trailing slash in the next check
    // must not change the format found.
    EXPECT_EQ(locatePlugin(VODRIN_FILTER_LV2_BUNDLE).uri, "urn:zorvan:vodrin-filter");
    EXPECT_EQ(locatePlugin(std::string(VODRIN_FILTER_LV2_BUNDLE) + "/").format, PluginFormat::lv2);
    EXPECT_EQ(locatePlugin(VODRIN_FILTER_VST3_BUNDLE).format, PluginFormat::vst3);
    EXPECT_EQ(locatePlugin(tooltest::vodrinFilterPlugin()).format, PluginFormat::vst2);
    EXPECT_EQ(locatePlugin(VODRIN_FILTER_CLAP_MODULE).format, PluginFormat::clap);
    // The opened plug-in is the filter in each.
    for (const char* named :
         {"vst3:vodrin filter", "lv2:vodrin filter", "vst2:vodrin filter", "clap:vodrin filter"})
        EXPECT_EQ(vodrin::host::openNamedPlugin(named)->inputCount(), 2) << named;
}

TEST_F(HostPluginLocator, NearMissesAndWrongKindsSayWhy) {
    struct Case {
        const char* named;
        const char* says;
    };
    // Kept in a named string because the table stores only its c_str() pointer, which must stay
    // valid until the loop ends.
    const std::string empty = dir.file("empty");
    // Each row fails for its own reason: a typing slip, an unknown name, an unknown URI, a prefix
    // that contradicts the URI, and a plain directory. ZamEQ2 is expected to be missing even where
    // it is installed, since VST_PATH names only the private folder.
    const Case cases[] = {
        {"vodrin filtr", "did you mean"},
        {"ZamEQ2", "no plug-in named \"ZamEQ2\""},
        {"urn:zorvan:vodrin-filtr", "no LV2 plug-in urn:zorvan:vodrin-filtr"},
        {"vst3:urn:zorvan:vodrin-filter", "a URI names an LV2 plug-in"},
        {empty.c_str(), "neither a VST3 nor an LV2 bundle"},
    };
    for (const Case& c : cases) {
        const std::string message = failureOf(c.named);
        EXPECT_TRUE(tooltest::contains(message, c.says)) << c.named << ": " << message;
    }
    // The folders searched are named with their variables.
    EXPECT_TRUE(
        tooltest::contains(failureOf("nothing at all"), "LV2 (LV2_PATH): " + dir.file("lv2")));
}

}  // namespace
