// SPDX-License-Identifier: ISC
// Outputs and inputs that are not regular files: standard output and input
// ("-"), FIFOs, character devices, pipes named as paths. An output of that
// kind stays what it is and receives the very bytes a regular file would
// hold; an input that can be read only once is read once, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::TempDir;

namespace {

constexpr int64_t kFrames = 3000;

// "file", "fifo", "char", "link to NAME" or "missing": what a name is, not what it holds.
std::string kindOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "missing";
    if (S_ISLNK(info.st_mode))
        return "link to " + std::filesystem::read_symlink(path).filename().string();
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISCHR(info.st_mode)) return "char";
    if (S_ISREG(info.st_mode)) return "file";
    return "other";
}

std::map<std::string, std::string> kindsIn(const std::string& dir) {
    std::map<std::string, std::string> kinds;
    for (const std::string& name : tooltest::listDirectory(dir))
        kinds[name] = kindOf(dir + "/" + name);
    return kinds;
}

bool devNullIsADevice() {
    struct stat info {};
    return stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3);
}

// Reads a FIFO from before the tool opens it until the tool has ended, without
// ever blocking, so a tool that never opens it cannot hang the test.
class FifoDrain {
public:
    explicit FifoDrain(const std::string& path) {
        fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        thread_ = std::thread([this] {
            char buffer[65536];
            while (true) {
                const ssize_t got = fd_ >= 0 ? read(fd_, buffer, sizeof buffer) : 0;
                if (got > 0) {
                    bytes_.append(buffer, static_cast<size_t>(got));
                    continue;
                }
                if (toolEnded_.load()) break;
                usleep(2000);
            }
        });
    }
    // The bytes received, once the tool has ended.
    std::string finish() {
        toolEnded_.store(true);
        thread_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return bytes_;
    }
    ~FifoDrain() {
        if (thread_.joinable()) finish();
    }

private:
    int fd_ = -1;
    std::atomic<bool> toolEnded_{false};
    std::thread thread_;
    std::string bytes_;
};

// Writes `bytes` into a FIFO once the tool opens it for reading; gives up when
// the tool has ended without doing so.
class FifoFeed {
public:
    FifoFeed(const std::string& path, std::string bytes) : bytes_(std::move(bytes)) {
        thread_ = std::thread([this, path] {
            int fd = -1;
            while (fd < 0 && !toolEnded_.load()) {
                fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) usleep(2000);
            }
            if (fd < 0) return;
            fcntl(fd, F_SETFL, 0);
            for (size_t done = 0; done < bytes_.size();) {
                const ssize_t wrote = write(fd, bytes_.data() + done, bytes_.size() - done);
                if (wrote <= 0) break;
                done += static_cast<size_t>(wrote);
            }
            close(fd);
        });
    }
    ~FifoFeed() {
        toolEnded_.store(true);
        thread_.join();
    }

private:
    std::string bytes_;
    std::atomic<bool> toolEnded_{false};
    std::thread thread_;
};

std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class ToolsStreamFiles : public ::testing::Test {
protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(devNullIsADevice());
        // The tool's temporary files for streams go here, where the test sees them.
        ASSERT_EQ(mkdir(scratch.c_str(), 0700), 0);
        setenv("TMPDIR", scratch.c_str(), 1);
        tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                                                44100, kFrames, 440.0, 0.3));
        // The reference: what the same render writes into a regular file.
        for (const char* format : {"wav", "flac"}) {
            const std::string name = std::string("ref.") + format;
            const ProcessResult r = tooltest::runRender(
                {"-p", plugin, dir.file("in.wav"), "-o", dir.file(name), "--format", format});
            ASSERT_EQ(r.exitCode, 0) << describe(r);
            reference[format] = asText(tooltest::readBytes(dir.file(name)));
        }
        ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
        std::filesystem::create_symlink("fifo", dir.file("fifo-link"));
        // A device node of our own with /dev/null's numbers: whatever a faulty
        // tool does to it, the system's /dev/null is not at stake. Without the
        // right to make one, a link to /dev/null, whose folder the tool cannot change.
        if (geteuid() == 0 && mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            std::filesystem::create_symlink("null", dir.file("null-link"));
        else
            std::filesystem::create_symlink("/dev/null", dir.file("null-link"));
    }
    void TearDown() override {
        EXPECT_TRUE(devNullIsADevice()) << "/dev/null was replaced";
        EXPECT_EQ(tooltest::listDirectory(scratch), std::vector<std::string>{})
            << "temporary files were left in $TMPDIR";
        unsetenv("TMPDIR");
    }

    std::map<std::string, std::string> expectedKinds() const {
        std::map<std::string, std::string> kinds = {
            {"fifo", "fifo"},     {"fifo-link", "link to fifo"}, {"in.wav", "file"},
            {"ref.flac", "file"}, {"ref.wav", "file"},           {"tmp", "other"},
        };
        kinds["null-link"] = "link to null";
        if (tooltest::fileExists(dir.file("null"))) kinds["null"] = "char";
        return kinds;
    }

    TempDir dir;
    const std::string scratch = dir.file("tmp");
    const std::string plugin = tooltest::fixturePlugin("good");
    std::map<std::string, std::string> reference;
};

struct StreamOutputCase {
    const char* name;
    const char* output;   // in the case's folder, or "-"
    const char* format;   // --format, or nullptr
    const char* drained;  // the FIFO read while the tool runs, or nullptr
};

// Each output kind ends as it began (no temporary file left beside it, none in
// the folder) and, where it can be read, holds exactly what a file would.
TEST_F(ToolsStreamFiles, OutputsThatAreNoFilesStayWhatTheyAre) {
    const std::vector<StreamOutputCase> cases = {
        {"CharacterDevice", "null", nullptr, nullptr},
        {"CharacterDeviceThroughALink", "null-link", nullptr, nullptr},
        {"Fifo", "fifo", nullptr, "fifo"},
        {"FifoThroughALink", "fifo-link", nullptr, "fifo"},
        {"FlacIntoAFifo", "fifo", "flac", "fifo"},
    };
    for (const StreamOutputCase& c : cases) {
        if (std::string(c.output) == "null" && !tooltest::fileExists(dir.file("null"))) continue;
        std::vector<std::string> arguments = {"-p", plugin, dir.file("in.wav"), "-o",
                                              dir.file(c.output)};
        if (c.format) arguments.insert(arguments.end(), {"--format", c.format});
        std::unique_ptr<FifoDrain> drain;
        if (c.drained) drain = std::make_unique<FifoDrain>(dir.file(c.drained));
        const ProcessResult r = tooltest::runRender(arguments);
        const std::string received = drain ? drain->finish() : "";
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << describe(r);
        EXPECT_EQ(kindsIn(dir.path()), expectedKinds()) << c.name << "\n" << describe(r);
        if (c.drained) {
            EXPECT_TRUE(received == reference[c.format ? c.format : "wav"])
                << c.name << ": the FIFO received " << received.size() << " bytes";
        }
    }
}

// "-o -": standard output carries the audio and nothing else, as WAV or as
// --format names; the status lines go to standard error.
TEST_F(ToolsStreamFiles, StandardOutputCarriesOnlyTheAudio) {
    for (const char* format : {"wav", "flac"}) {
        std::vector<std::string> arguments = {"-p", plugin, dir.file("in.wav"), "-o", "-"};
        if (std::string(format) != "wav") arguments.insert(arguments.end(), {"--format", format});
        const ProcessResult r = tooltest::runRenderPiped(arguments, "", dir.path());
        EXPECT_EQ(r.exitCode, 0) << describe(r);
        EXPECT_TRUE(r.out == reference[format])
            << format << ": standard output held " << r.out.size() << " bytes, a file "
            << reference[format].size() << "\n"
            << r.err;
        EXPECT_TRUE(contains(r.err, "latency: 37 samples")) << r.err;
        EXPECT_EQ(kindsIn(dir.path()), expectedKinds()) << "a file appeared";
    }
}

// Two outputs may share a device (both to /dev/null), not standard output,
// where their bytes would run into each other.
TEST_F(ToolsStreamFiles, OnlyADeviceTakesTwoOutputs) {
    const std::string null = dir.file("null-link");
    ProcessResult r =
        tooltest::runRender({"-p", plugin, dir.file("in.wav"), "-o", null, "--save-chunk", null});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    r = tooltest::runRenderPiped({"-p", plugin, dir.file("in.wav"), "-o", "-", "--save-chunk", "-"},
                                 "", dir.path());
    EXPECT_EQ(r.exitCode, 2) << describe(r);
    EXPECT_TRUE(contains(r.err, "name the same file")) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(kindsIn(dir.path()), expectedKinds());
}

struct StreamInputCase {
    const char* name;
    const char* input;  // "-", "/dev/stdin" or "fifo"
};

// An input that can be read only once is rendered from its first frame to
// its last, exactly as the same file named directly.
TEST_F(ToolsStreamFiles, PipedInputsAreReadOnceAndWhole) {
    const std::string wav = asText(tooltest::readBytes(dir.file("in.wav")));
    const std::vector<StreamInputCase> cases = {
        {"StandardInput", "-"},
        {"DevStdin", "/dev/stdin"},
        {"Fifo", "fifo"},
    };
    for (const StreamInputCase& c : cases) {
        const bool fifo = std::string(c.input) == "fifo";
        const std::string input = fifo ? dir.file("fifo") : c.input;
        std::unique_ptr<FifoFeed> feed;
        if (fifo) feed = std::make_unique<FifoFeed>(input, wav);
        const ProcessResult r = tooltest::runRenderPiped(
            {"-p", plugin, input, "-o", dir.file("out.wav")}, fifo ? "" : wav);
        feed.reset();
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << describe(r);
        EXPECT_TRUE(asText(tooltest::readBytes(dir.file("out.wav"))) == reference["wav"])
            << c.name << ": the output differs from the render of the file itself\n"
            << r.err;
        std::filesystem::remove(dir.file("out.wav"));
    }
    EXPECT_EQ(kindsIn(dir.path()), expectedKinds());
}

// A stream cut short is refused like a cut-short file, unless allowed.
TEST_F(ToolsStreamFiles, AShortenedPipeIsRefusedLikeAShortenedFile) {
    std::string cut = asText(tooltest::readBytes(dir.file("in.wav")));
    cut.resize(cut.size() / 2);
    ProcessResult r = tooltest::runRenderPiped({"-p", plugin, "-", "-o", dir.file("out.wav")}, cut);
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "standard input ends before its header says: it announces 3000"))
        << r.err;
    EXPECT_FALSE(tooltest::fileExists(dir.file("out.wav")));
    r = tooltest::runRenderPiped(
        {"-p", plugin, "-", "-o", dir.file("out.wav"), "--allow-truncated"}, cut);
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    tooltest::writeBytes(dir.file("cut.wav"), std::vector<uint8_t>(cut.begin(), cut.end()));
    EXPECT_EQ(tooltest::readAudio(dir.file("out.wav")).frames(),
              tooltest::readAudio(dir.file("cut.wav")).frames());
}

}  // namespace
