// SPDX-License-Identifier: ISC
// The sound and the window in separate LV2 binaries: the DSP binary needs
// neither X11 nor cairo (not as a library, not as a symbol) and loads and
// runs without bringing them in; the UI binary, which holds the editor, is
// built and declared only for an effect with an editor. The filter's bundle
// and a bundle of a test effect without an editor are checked alike.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <link.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "LV2UridMap.h"

namespace {

struct BundleCase {
    const char* name;
    std::string folder;  // the bundle, with a trailing slash
    std::string stem;    // binaries are STEM.so and STEM-ui.so
    std::string uri;
    bool editor;
};

std::vector<BundleCase> bundles() {
    return {{"filter", VODRIN_FILTER_BUNDLE "/", "vodrin-filter", "urn:zorvan:vodrin-filter", true},
            {"no editor", VODRIN_NO_EDITOR_BUNDLE "/", "vodrin-no-editor",
             "urn:vodrin:tests:no-editor", false}};
}

// The libraries a program links against whose absence would stop a load.
const char* const GUI_LIBRARIES[] = {"libX11", "libxcb", "libcairo", "libpixman", "libXext"};

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    std::array<char, 4096> chunk{};
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), n);
    pclose(pipe);
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// The NEEDED entries of a binary's dynamic section.
std::vector<std::string> neededLibraries(const std::string& binary) {
    std::vector<std::string> needed;
    for (const std::string& line : lines(output("readelf -d '" + binary + "'"))) {
        const size_t open = line.find("(NEEDED)");
        const size_t bracket = line.find('[');
        if (open == std::string::npos || bracket == std::string::npos) continue;
        needed.push_back(line.substr(bracket + 1, line.find(']') - bracket - 1));
    }
    return needed;
}

// Undefined dynamic symbols that only X11 or cairo define.
std::vector<std::string> guiSymbols(const std::string& binary) {
    std::vector<std::string> gui;
    for (const std::string& line : lines(output("nm -D --undefined-only '" + binary + "'"))) {
        const size_t space = line.find_last_of(' ');
        const std::string symbol = space == std::string::npos ? line : line.substr(space + 1);
        const bool x11 = symbol.size() > 1 && symbol[0] == 'X' &&
                         std::isupper(static_cast<unsigned char>(symbol[1])) != 0;
        const bool cairo = symbol.rfind("cairo_", 0) == 0 || symbol.rfind("pixman_", 0) == 0;
        if (x11 || cairo) gui.push_back(symbol);
    }
    return gui;
}

bool isMapped(const char* library) {
    struct Search {
        const char* name;
        bool found;
    } search{library, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, s->name) != nullptr)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

TEST(Lv2Split, TheReadersSeeWhatABinaryNeeds) {
    // The checks below would pass on an empty answer: the UI binary, which
    // draws with cairo on X11, shows that they read the real thing.
    const std::string ui = VODRIN_FILTER_BUNDLE "/vodrin-filter-ui.so";
    ASSERT_TRUE(exists(ui));
    bool cairo = false;
    for (const std::string& library : neededLibraries(ui))
        cairo = cairo || library.rfind("libcairo", 0) == 0;
    EXPECT_TRUE(cairo);
    EXPECT_FALSE(guiSymbols(ui).empty());
}

TEST(Lv2Split, TheDspBinaryNeedsNeitherX11NorCairo) {
    for (const BundleCase& c : bundles()) {
        SCOPED_TRACE(c.name);
        const std::string binary = c.folder + c.stem + ".so";
        ASSERT_TRUE(exists(binary));
        const std::vector<std::string> needed = neededLibraries(binary);
        EXPECT_FALSE(needed.empty()) << "readelf gave nothing for " << binary;
        for (const std::string& library : needed)
            for (const char* gui : GUI_LIBRARIES) EXPECT_NE(library.rfind(gui, 0), 0u) << library;
        EXPECT_EQ(guiSymbols(binary), std::vector<std::string>());
    }
}

TEST(Lv2Split, TheDspBinaryLoadsAndRunsWithoutBringingInTheGui) {
    ASSERT_FALSE(isMapped("libcairo")) << "this test must run in a process without cairo";
    for (const BundleCase& c : bundles()) {
        SCOPED_TRACE(c.name);
        void* library = dlopen((c.folder + c.stem + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto entry =
            reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(library, "lv2_descriptor"));
        ASSERT_NE(entry, nullptr);
        const LV2_Descriptor* descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        LV2UridMap map;
        const LV2_Feature mapFeature = {LV2_URID__map, map.feature()};
        const LV2_Feature* features[] = {&mapFeature, nullptr};
        LV2_Handle instance =
            descriptor->instantiate(descriptor, 48000.0, c.folder.c_str(), features);
        ASSERT_NE(instance, nullptr);
        descriptor->activate(instance);
        descriptor->deactivate(instance);
        descriptor->cleanup(instance);
        for (const char* gui : GUI_LIBRARIES) EXPECT_FALSE(isMapped(gui)) << gui;
        dlclose(library);
    }
}

TEST(Lv2Split, AUiIsBuiltAndDeclaredOnlyForAnEffectWithAnEditor) {
    for (const BundleCase& c : bundles()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exists(c.folder + c.stem + "-ui.so"), c.editor);
        LilvWorld* world = lilv_world_new();
        LilvNode* folder = lilv_new_file_uri(world, nullptr, c.folder.c_str());
        lilv_world_load_bundle(world, folder);
        LilvNode* uri = lilv_new_uri(world, c.uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        ASSERT_NE(plugin, nullptr);
        LilvUIs* uis = lilv_plugin_get_uis(plugin);
        EXPECT_EQ(lilv_uis_size(uis), c.editor ? 1u : 0u);
        lilv_uis_free(uis);
        lilv_node_free(uri);
        lilv_node_free(folder);
        lilv_world_free(world);
    }
}

}  // namespace
