// SPDX-License-Identifier: ISC
// The bundle's data as LV2's own tools read it: sord_validate with lv2-dev's
// schemas finds no error, the plug-in declares its licence, lv2info lists the plug-in with its
// ports, latency, UI and presets.
#include <gtest/gtest.h>

#include "Lv2TestSupport.h"

namespace {

TEST(Lv2Bundle, SordValidateFindsNoErrorWithTheLv2Schemas) {
    ASSERT_TRUE(lv2test::haveTool("sord_validate"));
    std::vector<std::string> argv = {"sord_validate"};
    const std::vector<std::string> schemas = lv2test::lv2SchemaFiles();
    ASSERT_GT(schemas.size(), 20u);
    argv.insert(argv.end(), schemas.begin(), schemas.end());
    for (const char* file : {"manifest.ttl", "vodrin-filter.ttl", "presets.ttl"})
        argv.push_back(lv2test::bundle() + "/" + file);
    const lv2test::Run run = lv2test::runTool(argv);
    EXPECT_TRUE(run.exitCode == 0 && run.out.find("Found 0 errors") != std::string::npos)
        << run.out;
}

// The licence as a statement about the plug-in, read as RDF (not as text).
TEST(Lv2Bundle, DeclaresTheIscLicence) {
    ASSERT_TRUE(lv2test::haveTool("sordi"));
    const lv2test::Run run = lv2test::runTool({"sordi", lv2test::bundle() + "/vodrin-filter.ttl"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("<" + lv2test::pluginUri() +
                           "> <http://usefulinc.com/ns/doap#license> "
                           "<http://opensource.org/licenses/isc> ."),
              std::string::npos)
        << run.out;
}

class Lv2Info : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        info = new lv2test::Run(lv2test::runTool({"lv2info", lv2test::pluginUri()}));
    }
    static void TearDownTestSuite() {
        delete info;
        info = nullptr;
    }
    static lv2test::Run* info;
};

lv2test::Run* Lv2Info::info = nullptr;

// What lv2info prints for the plug-in: name, author, latency, UI, each port.
const char* const LINES[] = {
    "Name:              vodrin filter",
    "Author:            zorvan",
    "Has latency:       yes, reported by port 4",
    "urn:zorvan:vodrin-filter#ui",
    "Class:  http://lv2plug.in/ns/extensions/ui#X11UI",
    "vodrin-filter-ui.so",
    "Symbol:      eq_gain",
    "Name:        EQ Gain",
    "Symbol:      eq_freq",
    "Default:     230.000000",
    "Symbol:      eq_freq_x10",
    "Symbol:      active",
    "http://lv2plug.in/ns/lv2core#toggled",
    "Symbol:      latency",
    "http://lv2plug.in/ns/lv2core#reportsLatency",
    "Symbol:      in_l",
    "Symbol:      in_r",
    "Symbol:      out_l",
    "Symbol:      out_r",
    "http://lv2plug.in/ns/lv2core#connectionOptional",
    "http://lv2plug.in/ns/ext/state#interface",
    "Flat",
    "Warm",
    "Bright",
    "Air",
};

class Lv2InfoLine : public Lv2Info, public ::testing::WithParamInterface<const char*> {};

TEST_P(Lv2InfoLine, ListsIt) {
    ASSERT_EQ(info->exitCode, 0) << info->out;
    EXPECT_NE(info->out.find(GetParam()), std::string::npos) << info->out;
}

INSTANTIATE_TEST_SUITE_P(Lines, Lv2InfoLine, ::testing::ValuesIn(LINES));

// With LV2's own vocabulary in reach, as in any host, the class reads by name.
TEST(Lv2InfoClass, IsAnEqualiserWithLv2sVocabulary) {
    const lv2test::Run run = lv2test::runTool({"lv2info", lv2test::pluginUri()}, "/usr/lib/lv2");
    EXPECT_NE(run.out.find("Class:             Equaliser Plugin"), std::string::npos) << run.out;
}

TEST_F(Lv2Info, RequiresNoFeature) {
    EXPECT_EQ(info->out.find("Required Features"), std::string::npos) << info->out;
}

}  // namespace
