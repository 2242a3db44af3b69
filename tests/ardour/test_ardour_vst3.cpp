// SPDX-License-Identifier: ISC
// The VST3 bundle in Ardour 7 beyond rendering: Ardour's own scanner lists it
// (judged by the cache entry it writes, since the scanner exits 0 even when it
// cannot load a module), and a saved session gets the settings back from the
// plug-in's own state, which wins over Ardour's plain copies of the values.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "ArdourSession.h"
#include "ToolTestSupport.h"

namespace {

const std::string BUNDLE = VODRIN_FILTER_VST3;
const std::string MODULE = BUNDLE + "/Contents/x86_64-linux/vodrin-filter.so";
const char* const SCANNER = "/usr/lib/ardour7/ardour-vst3-scanner";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

timespec modified(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

bool later(const timespec& a, const timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// The scanner dates its entry to the second: let the module be older than now.
void waitUntilModuleIsOlder() {
    while (modified(MODULE).tv_sec >= ::time(nullptr)) {
        timespec pause{0, 200000000L};
        nanosleep(&pause, nullptr);
    }
}

std::string attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    std::regex pattern(" " + name + "=\"([^\"]*)\"");
    return std::regex_search(element, m, pattern) ? m[1].str() : "<none>";
}

// Ardour keeps its environment in these; the test keeps them private.
std::string privateEnvironment(const std::string& root) {
    return "HOME='" + root + "/home' XDG_CONFIG_HOME='" + root + "/config' XDG_CACHE_HOME='" +
           root + "/cache' XDG_DATA_HOME='" + root + "/data' ";
}

class ArdourVst3 : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat st {};
        if (stat(SCANNER, &st) != 0 || !ardourtest::ardourAvailable())
            GTEST_SKIP() << "Ardour 7 is not installed";
#ifdef VODRIN_SANITIZED_BUILD
        GTEST_SKIP() << "Ardour cannot load a sanitizer build";
#endif
        ASSERT_TRUE(tooltest::fileExists(MODULE)) << MODULE;
    }
    tooltest::TempDir dir;
};

TEST_F(ArdourVst3, TheScannersCacheEntryListsTheFilterWithTwoInsAndOuts) {
    waitUntilModuleIsOlder();
    const std::string root = dir.file("scan");
    const std::string command = "mkdir -p '" + root + "' && " + privateEnvironment(root) +
                                "LD_LIBRARY_PATH=/usr/lib/ardour7 " + SCANNER + " -f '" + BUNDLE +
                                "' > '" + root + "/scan.log' 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << slurp(root + "/scan.log");

    const std::string cacheDir = root + "/cache/ardour7/vst";
    std::string entryPath;
    if (DIR* d = opendir(cacheDir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".v3i") == 0)
                entryPath = cacheDir + "/" + name;
        }
        closedir(d);
    }
    ASSERT_FALSE(entryPath.empty()) << "no cache entry; scanner said:\n"
                                    << slurp(root + "/scan.log");
    const std::string entry = slurp(entryPath);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(entry, m, std::regex("<VST3Info[^>]*>"))) << entry;
    const std::string info = m[0].str();
    EXPECT_EQ("vodrin filter", attribute(info, "name"));
    EXPECT_EQ("zorvan", attribute(info, "vendor"));
    EXPECT_EQ("2", attribute(info, "n_inputs"));
    EXPECT_EQ("2", attribute(info, "n_outputs"));
    EXPECT_EQ("7A6F7276616E20766F6472696E20666C", attribute(info, "uid"));
    // Ardour uses the entry only while it is newer than the module.
    EXPECT_TRUE(later(modified(entryPath), modified(MODULE)));
}

// Renders and saves a session with "EQ Gain" moved, then overwrites Ardour's
// plain copies of that value in the saved session and reopens it.
double gainAfterReloadWithPortsAt(tooltest::TempDir& dir) {
    const std::string keep = dir.file("kept");
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                                                            44100, 4410, 440.0, 0.5));
    ardourtest::SessionRequest r;
    r.format = "vst3";
    r.plugin = BUNDLE;
    r.input = dir.file("in.wav");
    r.output = dir.file("out.wav");
    r.params = {{"EQ Gain", 0.8125}};
    r.keep = keep;
    const ardourtest::SessionResult saved = ardourtest::runSession(r);
    EXPECT_EQ(0, saved.exitCode) << saved.log;

    const std::string sessionFile = keep + "/session/test.ardour";
    std::string session = slurp(sessionFile);
    // EQ Gain's parameter ID is its four-character code "EQGa".
    session = std::regex_replace(session, std::regex("(<Port id=\"1162954593\" value=\")[^\"]*"),
                                 "${1}0.25");
    session = std::regex_replace(
        session, std::regex("(<Controllable name=\"EQ Gain\"[^>]* value=\")[^\"]*"), "${1}0.25");
    spit(sessionFile, session);

    const std::string report = keep + "/report-again.txt";
    const std::string command = privateEnvironment(keep) + "VST3_PATH='" +
                                BUNDLE.substr(0, BUNDLE.rfind('/')) + "' ARDOUR_SESSION_DIR='" +
                                keep +
                                "/session' ARDOUR_SESSION_NAME=test ARDOUR_SESSION_REPORT='" +
                                report + "' timeout 300 ardour7-lua '" + ARDOUR_RELOAD_SCRIPT +
                                "' > '" + keep + "/reload-again.log' 2>&1 </dev/null";
    EXPECT_EQ(0, std::system(command.c_str())) << slurp(keep + "/reload-again.log");
    std::smatch m;
    const std::string reported = slurp(report);
    if (!std::regex_search(reported, m, std::regex("\tEQ Gain\t([^\n]*)"))) return -1.0;
    return std::strtod(m[1].str().c_str(), nullptr);
}

// Only the plug-in's state still holds 0.8125 dB: Ardour's copies now say
// 0.25. The plain value comes back through the normalised one the state
// keeps, within a float's precision.
TEST_F(ArdourVst3, TheSavedSessionRestoresTheSettingsThroughThePlugInsState) {
    EXPECT_NEAR(0.8125, gainAfterReloadWithPortsAt(dir), 1e-5);
}

// Ardour's scanner dates its cache entry to the second and Ardour takes an
// entry no newer than the module for stale: a bundle written this very second
// must still be found (the harness waits until the module is older).
TEST_F(ArdourVst3, ABundleWrittenThisSecondIsStillFound) {
    const std::string copy = dir.file("fresh") + "/vodrin-filter.vst3";
    const std::string command = "mkdir -p '" + dir.file("fresh") + "' && cp -r '" + BUNDLE + "' '" +
                                copy + "' && touch '" + copy +
                                "/Contents/x86_64-linux/vodrin-filter.so'";
    ASSERT_EQ(0, std::system(command.c_str()));
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                                                            44100, 4410, 440.0, 0.5));
    ardourtest::SessionRequest r;
    r.format = "vst3";
    r.plugin = copy;
    r.input = dir.file("in.wav");
    r.output = dir.file("out.wav");
    const ardourtest::SessionResult session = ardourtest::runSession(r);
    EXPECT_EQ(0, session.exitCode) << session.log;
}

}  // namespace
