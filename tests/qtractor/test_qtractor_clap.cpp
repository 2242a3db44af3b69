// SPDX-License-Identifier: ISC
// The CLAP build in Qtractor 0.9.31, headless (qtractor-session.py): Qtractor
// finds the module through CLAP_PATH by its file name alone, plays a test
// signal through it at the level the VST 2.4 build gives for the same
// settings, writes the plug-in's state into the session it saves, and plays
// the reopened session at that level again; its editor, opened from the
// mixer as a user opens it, is the plug-in's own window embedded in
// Qtractor's, at the size the plug-in gives. The settings reach the plug-in
// only through its state (Qtractor hands a CLAP plug-in none of the values
// a session lists), so a level that matches is the state arriving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ClapPluginInstance.h"
#include "FormatSignals.h"
#include "Vst2Backend.h"

namespace vodrin::formats {

namespace {

constexpr int RATE = 48000;
constexpr int FRAMES = 96000;
// The steady middle of the signal, away from both ends and any latency.
constexpr int MEASURED_FROM = 24000;
constexpr int MEASURED_TO = 72000;

bool installed(const char* program) {
    const std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A 1 kHz sine at -12 dBFS, both channels, as 16-bit samples.
std::vector<int16_t> sineSamples() {
    std::vector<int16_t> samples(static_cast<size_t>(FRAMES) * 2);
    for (int i = 0; i < FRAMES; ++i) {
        const double v = 0.25 * std::sin(2.0 * M_PI * 1000.0 * i / RATE);
        samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(v * 32767.0);
    }
    return samples;
}

void writeWord(std::ofstream& out, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((value >> (8 * b)) & 0xFF));
}

void writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    writeWord(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    writeWord(out, 16, 4);
    writeWord(out, 1, 2);  // PCM
    writeWord(out, 2, 2);
    writeWord(out, RATE, 4);
    writeWord(out, RATE * 4, 4);
    writeWord(out, 4, 2);
    writeWord(out, 16, 2);
    out.write("data", 4);
    writeWord(out, data, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

Planar planarOf(const std::vector<int16_t>& samples) {
    Planar signal(2, std::vector<float>(FRAMES));
    for (int i = 0; i < FRAMES; ++i)
        for (int c = 0; c < 2; ++c) signal[c][i] = samples[2 * i + c] / 32768.0f;
    return signal;
}

Planar readCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> frames(static_cast<size_t>(FRAMES) * 2);
    in.read(reinterpret_cast<char*>(frames.data()),
            static_cast<std::streamsize>(frames.size() * sizeof(float)));
    Planar signal(2, std::vector<float>(FRAMES));
    for (int i = 0; i < FRAMES; ++i)
        for (int c = 0; c < 2; ++c) signal[c][i] = frames[2 * i + c];
    return signal;
}

double levelDb(const std::vector<float>& channel) {
    double sum = 0.0;
    for (int i = MEASURED_FROM; i < MEASURED_TO; ++i) sum += double(channel[i]) * channel[i];
    return 10.0 * std::log10(sum / (MEASURED_TO - MEASURED_FROM) + 1e-30);
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The VST 2.4 build with the settings, its chunk and its level.
struct Reference {
    std::vector<uint8_t> chunk;
    double levels[2];
};

Reference vst2Reference(const Planar& signal, const double settings[4]) {
    auto instance = makeVst2Backend(VODRIN_FILTER_VST2)->instantiate();
    EXPECT_TRUE(instance->prepare(RATE, 1024));
    for (int i = 0; i < 4; ++i) instance->setParameter(i, settings[i]);
    Reference reference;
    reference.chunk = instance->saveState();
    const Planar out = processInBlocks(*instance, signal, {1024});
    for (int c = 0; c < 2; ++c) reference.levels[c] = levelDb(out[c]);
    return reference;
}

// The editor's size as the plug-in gives it to a host.
std::string editorSize() {
    vodrin::claphost::ClapPluginInstance filter(
        vodrin::claphost::ClapModule::open(VODRIN_FILTER_CLAP));
    const auto* gui =
        static_cast<const clap::clap_plugin_gui*>(filter.extension(clap::CLAP_EXT_GUI));
    uint32_t width = 0, height = 0;
    if (gui == nullptr || !gui->create(filter.plugin(), clap::CLAP_WINDOW_API_X11, false))
        return "";
    gui->get_size(filter.plugin(), &width, &height);
    gui->destroy(filter.plugin());
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string freshFolder() {
    char pattern[] = "/tmp/vodrin-qtractor-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}

}  // namespace

TEST(QtractorClap, PlaysAtTheVst2LevelKeepsItsStateAcrossSaveAndReopenAndEmbedsItsEditor) {
#ifdef VODRIN_SANITIZED_BUILD
    GTEST_SKIP() << "Qtractor cannot load a module built with a sanitizer";
#endif
    for (const char* program : {"qtractor", "jackd", "jack_lsp", "Xvfb", "xdotool", "xwininfo"})
        if (!installed(program)) GTEST_SKIP() << program << " is not installed";

    const std::vector<int16_t> samples = sineSamples();
    const Planar signal = planarOf(samples);
    // Highs lifted over a low corner: 1 kHz comes out clearly louder than flat.
    const double lifted[4] = {0.85, 0.3, 0.0, 1.0};
    const double flat[4] = {0.5, 0.5, 0.0, 1.0};
    const Reference expected = vst2Reference(signal, lifted);
    const Reference unchanged = vst2Reference(signal, flat);
    ASSERT_EQ(expected.chunk.size(), 56u);
    ASSERT_GT(expected.levels[0] - unchanged.levels[0], 1.0) << "the setting must change the level";

    const std::string work = freshFolder();
    ASSERT_FALSE(work.empty());
    // The CLAP state: the chunk, then the core's bypass trailer (off).
    std::vector<uint8_t> state = expected.chunk;
    state.insert(state.end(), {'Q', 'N', 'b', 'y', 0, 0, 0, 4, 0, 0, 0, 0});
    {
        std::ofstream out(work + "/state.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(state.data()),
                  static_cast<std::streamsize>(state.size()));
    }
    writeWav(work + "/in.wav", samples);

    std::string command = std::string("python3 ") + QTRACTOR_SESSION_SCRIPT + " --module " +
                          VODRIN_FILTER_CLAP + " --capture " + JACK_CAPTURE_TOOL + " --state " +
                          work + "/state.bin --input " + work + "/in.wav --frames " +
                          std::to_string(FRAMES) + " --work " + work + " --output " + work +
                          "/first.raw --saved-state " + work + "/saved.bin --reopened-output " +
                          work + "/reopened.raw --editor-report " + work + "/editor.txt";
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        command += std::string(" --sequencer ") + EMPTY_SEQUENCER_MODULE;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the Qtractor run failed; its logs are in " << work;

    const Planar first = readCapture(work + "/first.raw");
    const Planar reopened = readCapture(work + "/reopened.raw");
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(levelDb(first[c]), expected.levels[c], 0.05);
        EXPECT_NEAR(levelDb(reopened[c]), expected.levels[c], 0.05);
    }
    EXPECT_EQ(readBytes(work + "/saved.bin"), state);
    // One child in the editor's window: ours, of our size.
    const std::string editor = readText(work + "/editor.txt");
    const std::string size = editorSize();
    ASSERT_FALSE(size.empty());
    EXPECT_NE(editor.find(" " + size + " foreign\n"), std::string::npos) << editor;
    EXPECT_EQ(std::count(editor.begin(), editor.end(), '\n'), 1) << editor;
    if (!HasFailure()) std::system(("rm -rf " + work).c_str());
}

}  // namespace vodrin::formats
