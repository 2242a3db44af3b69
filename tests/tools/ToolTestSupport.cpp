// SPDX-License-Identifier: ISC
#include "ToolTestSupport.h"

#include <fcntl.h>
#include <pty.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Runs the render tool as a child process in several set-ups and collects its exit code and
// output, next to helpers that make and inspect the files it works on. Each runner builds argv
// before it forks; the child calls execTool once its descriptors are in place, and the parent
// reaps it and passes the wait status to exitCodeOf. Output comes back through files in a TempDir,
// through a pipe or through a terminal. When no child can be started, a test failure is recorded
// and exitCode stays -1.
#define TOOLTEST_HAVE_LSAN 1
#endif

namespace tooltest {

std::string renderTool() {
    return VODRIN_RENDER_TOOL;
}

// Builds the name only: "good" gives tools_fixture_good.so in TOOLS_FIXTURE_DIR, whether or not
// that file exists.
std::string fixturePlugin(const std::string& variant) {
    return std::string(TOOLS_FIXTURE_DIR) + "/tools_fixture_" + variant + ".so";
}

std::string vodrinFilterPlugin() {
#ifdef VODRIN_FILTER_PLUGIN
    return VODRIN_FILTER_PLUGIN;
#else
    return "";
#endif
}

std::string installedPlugin(const std::string& relativePath) {
    const std::string path = "/usr/lib/vst/" + relativePath;
    return fileExists(path) ? path : "";
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so this has to be a writable array, and path_ must
    // copy the result before the array goes away.
    char pattern[] = "/tmp/vodrin-tools-XXXXXX";
    const char* made = mkdtemp(pattern);
    // The ASSERT macros return from the function, which a constructor cannot do with them, so the
    // failure is only recorded and /tmp stands in.
    if (!made) ADD_FAILURE() << "mkdtemp failed";
    path_ = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // After the /tmp fallback nothing may be removed, or the whole of /tmp would go. The
    // error_code form keeps file system errors from throwing out of a destructor.
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
}

// LeakSanitizer counts these calls per thread, so scopes nest, but each must end on the thread
// that began it.
ThirdPartyLeakScope::ThirdPartyLeakScope() {
#ifdef TOOLTEST_HAVE_LSAN
    __lsan_disable();
#endif
}

ThirdPartyLeakScope::~ThirdPartyLeakScope() {
#ifdef TOOLTEST_HAVE_LSAN
    __lsan_enable();
#endif
}

namespace {

bool namesInstalledPlugin(const std::vector<std::string>& arguments) {
    // 13 is the length of the prefix, so an argument matches only when it starts with it.
    for (const std::string& a : arguments)
        if (a.compare(0, 13, "/usr/lib/vst/") == 0) return true;
    return false;
}

// In the child: becomes the tool with these arguments, or exits 127.
[[noreturn]] void execTool(std::vector<std::string>& argv) {
    std::vector<char*> raw;
    // The pointers refer into argv's strings, which must therefore stay unchanged until execv; the
    // null entry ends the list.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    // _exit skips the exit handlers and the unflushed stdio buffers copied from the test process,
    // which would otherwise run or print a second time.
    _exit(127);
}

// The shell's convention: the exit status, or 128 plus the signal that ended it.
int exitCodeOf(int status) {
    // waitpid is called without WUNTRACED, so a child that did not exit was killed: SIGTERM, 15,
    // gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProcessResult runRender(const std::vector<std::string>& arguments,
                        const std::string& workingDirectory) {
    // Holds both output files, which are read before the return removes them. A file does not fill
    // up as a pipe does, so the parent can wait first and read afterwards.
    TempDir capture;
    const std::string outPath = capture.file("stdout");
    const std::string errPath = capture.file("stderr");
    std::vector<std::string> argv{renderTool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    const bool thirdParty = namesInstalledPlugin(arguments);
    const pid_t pid = fork();
    if (pid == 0) {
        if (thirdParty) {
            const char* given = std::getenv("ASAN_OPTIONS");
            const std::string options =
                given && *given ? std::string(given) + ":detect_leaks=0" : "detect_leaks=0";
            // Set after the fork, so the test process keeps its own options. Options already given
            // stay in front: "a=1" becomes "a=1:detect_leaks=0".
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 marks a failed set-up, apart from the 127 of a failed execv.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
        execTool(argv);
    }
    ProcessResult result;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << renderTool();
        return result;
    }
    result.exitCode = exitCodeOf(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

ProcessResult runRenderPiped(const std::vector<std::string>& arguments, const std::string& input,
                             const std::string& workingDirectory) {
    TempDir capture;
    const std::string errPath = capture.file("stderr");
    std::vector<std::string> argv{renderTool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int toChild[2], fromChild[2];
    ProcessResult result;
    // dup2 leaves descriptors 0 and 1 without O_CLOEXEC, while the original pipe ends close at
    // execv. If the tool kept toChild[1] open, it would never see the end of its input.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(toChild[0], 0) < 0 || dup2(fromChild[1], 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
        execTool(argv);
    }
    // The parent drops the child's ends, because the read below returns 0 only when no writer is
    // left.
    close(toChild[0]);
    close(fromChild[1]);
    // The tool may stop reading early; its refusal is what the test looks at.
    std::thread feeder([&] {
        // Writing has its own thread because tool and test could otherwise block each other on two
        // full pipes. Without SIG_IGN, a write after the tool stopped reading would kill the test
        // process. It is set after the fork, since an ignored signal stays ignored across execv.
        const sighandler_t previous = std::signal(SIGPIPE, SIG_IGN);
        for (size_t done = 0; done < input.size();) {
            const ssize_t wrote = write(toChild[1], input.data() + done, input.size() - done);
            if (wrote <= 0) break;
            done += static_cast<size_t>(wrote);
        }
        // Closing this end is what tells the tool that its input is over.
        close(toChild[1]);
        std::signal(SIGPIPE, previous);
    });
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fromChild[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<size_t>(got));
    close(fromChild[0]);
    feeder.join();
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << renderTool();
        return result;
    }
    result.exitCode = exitCodeOf(status);
    result.err = slurp(errPath);
    return result;
}

ProcessResult runRenderOnTerminal(const std::vector<std::string>& arguments, int columns) {
    std::vector<std::string> argv{renderTool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int master = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    // All three standard descriptors of the child are the terminal, so `out` receives both streams
    // and `err` stays empty.
    const pid_t pid = forkpty(&master, nullptr, nullptr, columns > 0 ? &size : nullptr);
    if (pid == 0) {
        execTool(argv);
    }
    ProcessResult result;
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return result;
    }
    char buffer[4096];
    ssize_t got = 0;
    // Reading comes before waitpid, as a tool with more output than the terminal buffers would
    // block. On Linux the read fails with EIO once the tool's side is closed, which ends the loop
    // too.
    while ((got = read(master, buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<size_t>(got));
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = exitCodeOf(status);
    return result;
}

ProcessResult runRenderAndSignal(const std::vector<std::string>& arguments,
                                 const std::function<bool()>& ready, int signal, bool& signalled) {
    TempDir capture;
    const std::string outPath = capture.file("stdout");
    const std::string errPath = capture.file("stderr");
    std::vector<std::string> argv{renderTool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    signalled = false;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execTool(argv);
    }
    ProcessResult result;
    if (pid < 0) {
        ADD_FAILURE() << "cannot run " << renderTool();
        return result;
    }
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 20000; waited += 5) {
        // The end is tested before `ready`, so a child that was already reaped is not signalled.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (ready()) {
            kill(pid, signal);
            signalled = true;
            break;
        }
        usleep(5000);
    }
    // After the signal, or after 4000 rounds without one, this blocks until the tool ends by
    // itself.
    if (!ended) waitpid(pid, &status, 0);
    result.exitCode = exitCodeOf(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

std::vector<std::string> listDirectory(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    // A directory that cannot be opened gives an empty list. The iteration order is unspecified,
    // hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeAudio(const std::string& path, const Audio& audio) {
    SF_INFO info{};
    info.format = audio.format;
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE leaves this function only; the calling test goes on.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_double(file, audio.samples.data(), audio.frames()), audio.frames());
    sf_close(file);
}

Audio readAudio(const std::string& path) {
    // libsndfile expects a zero format when it opens a file for reading and fills in the rest.
    SF_INFO info{};
    Audio audio;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return audio;
    }
    audio.format = info.format;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    audio.samples.resize(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_double(file, audio.samples.data(), info.frames), info.frames);
    sf_close(file);
    return audio;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string text = slurp(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string lineWith(const std::string& text, const std::string& part) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text: in "a\nb" the second round
        // takes "b" from start 2.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) return line;
        start = end + 1;
    }
    return "";
}

Audio sine(int format, int channels, int sampleRate, int64_t frames, double hz, double amplitude) {
    Audio audio;
    audio.format = format;
    audio.channels = channels;
    audio.sampleRate = sampleRate;
    // Frames outside, channels inside gives the interleaved order. At 44100 Hz a 700 Hz sine
    // repeats every 63 frames.
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            audio.samples.push_back(
                amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / sampleRate));
    return audio;
}

double rms(const Audio& audio, int channel, int64_t from, int64_t to) {
    double sum = 0.0;
    for (int64_t i = from; i < to; ++i) sum += audio.at(i, channel) * audio.at(i, channel);
    // `to` is exclusive and must lie above `from`: an empty range divides zero by zero. Whole
    // periods of a sine of amplitude 0.3 give about 0.212.
    return std::sqrt(sum / static_cast<double>(to - from));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string describe(const ProcessResult& result) {
    return "exit " + std::to_string(result.exitCode) + "\nstdout:\n" + result.out + "\nstderr:\n" +
           result.err;
}

}  // namespace tooltest
