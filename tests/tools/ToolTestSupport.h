// SPDX-License-Identifier: ISC
// Shared helpers for the command-line host tests: a scratch directory, running
// vodrin-render as a child process, and audio files through libsndfile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tooltest {

// Paths baked in by the build.
std::string renderTool();
std::string fixturePlugin(const std::string& variant);  // "good", "main_only", ...
std::string vodrinFilterPlugin();                       // empty when not built

// A third-party plug-in under /usr/lib/vst, or empty when it is not installed.
std::string installedPlugin(const std::string& relativePath);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct ProcessResult {
    int exitCode = -1;  // 128 + signal when the child was killed
    std::string out;
    std::string err;
};

// Plug-ins from Debian leak in ways that are not ours to fix; while alive, leak
// checking ignores what this thread allocates (a no-op without LeakSanitizer).
class ThirdPartyLeakScope {
public:
    ThirdPartyLeakScope();
    ~ThirdPartyLeakScope();
    ThirdPartyLeakScope(const ThirdPartyLeakScope&) = delete;
    ThirdPartyLeakScope& operator=(const ThirdPartyLeakScope&) = delete;
};

// Runs vodrin-render with `arguments` in `workingDirectory` (or the current one).
// When an argument names a plug-in under /usr/lib/vst, the child runs without
// leak checking, for the reason above.
ProcessResult runRender(const std::vector<std::string>& arguments,
                        const std::string& workingDirectory = "");

// Runs vodrin-render with `input` fed to its standard input through a pipe
// and its standard output read through another pipe (the bytes in `out`).
ProcessResult runRenderPiped(const std::vector<std::string>& arguments, const std::string& input,
                             const std::string& workingDirectory = "");

// Runs vodrin-render with stdout and stderr on a pseudo-terminal `columns`
// wide (0: the system's default, which reports no width); answers the exit
// code and everything the terminal showed.
ProcessResult runRenderOnTerminal(const std::vector<std::string>& arguments, int columns = 0);

// Starts vodrin-render, polls `ready` every 5 ms (for at most 20 s), sends
// `signal` once it answers true, and waits for the end. `signalled` tells
// whether the signal was sent before the tool ended by itself.
ProcessResult runRenderAndSignal(const std::vector<std::string>& arguments,
                                 const std::function<bool()>& ready, int signal, bool& signalled);

// The names in `directory`, sorted.
std::vector<std::string> listDirectory(const std::string& directory);

struct Audio {
    int format = 0;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<double> samples;  // interleaved
    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
    double at(int64_t frame, int channel) const {
        return samples[static_cast<size_t>(frame * channels + channel)];
    }
};

void writeAudio(const std::string& path, const Audio& audio);
Audio readAudio(const std::string& path);  // fails the test when unreadable

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);

// Whether `text` holds `part` anywhere.
bool contains(const std::string& text, const std::string& part);

// A child's exit code and both of its outputs, for a failed expectation's message.
std::string describe(const ProcessResult& result);

// The first line of `text` that contains `part`, or "" when none does.
std::string lineWith(const std::string& text, const std::string& part);

// A sine of `hz` at `amplitude` in every channel.
Audio sine(int format, int channels, int sampleRate, int64_t frames, double hz, double amplitude);
double rms(const Audio& audio, int channel, int64_t from, int64_t to);

}  // namespace tooltest
