// SPDX-License-Identifier: ISC
// What vodrin-render writes: never over a file it reads or over another of
// its outputs (told apart by identity, not by name), and only complete files
// under their final names, even when a render fails or is interrupted.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FixtureProtocol.h"
#include "ToolTestSupport.h"

using tooltest::Audio;
using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

// Every regular file under `dir` (one level of folders) with its bytes.
std::map<std::string, std::vector<uint8_t>> snapshot(const std::string& dir) {
    // Keys are paths relative to the folder, so two snapshots are equal exactly when the same
    // names hold the same bytes. Modes and times are not compared.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(entry.path(), dir).string();
        // Folders are entered with no bytes, so a folder that appears or vanishes also changes the
        // map. The check follows symbolic links, so link.so is stored with the bytes of p.so.
        files[name] = entry.is_regular_file() ? tooltest::readBytes(entry.path().string())
                                              : std::vector<uint8_t>{};
    }
    return files;
}

// The case tables are built before a test's temporary folder exists, so they carry a placeholder
// that is filled in here once the folder is known.
std::vector<std::string> expand(const std::vector<std::string>& arguments, const std::string& dir) {
    std::vector<std::string> out;
    for (std::string a : arguments) {
        // Each search starts again from the front, so the folder's own path must not contain the
        // placeholder, or the loop would not end. With /tmp/t as the folder,
        // "{dir}/sub/../a.chunk" becomes "/tmp/t/sub/../a.chunk".
        for (size_t at = a.find("{dir}"); at != std::string::npos; at = a.find("{dir}"))
            a.replace(at, 5, dir);
        out.push_back(a);
    }
    return out;
}

// One refused command line. Relative names in the arguments, such as in.wav, mean the case's files
// only when inFolder is set. The message is a part of the expected error text and may hold the
// placeholder too.
struct ClashCase {
    const char* name;
    std::vector<std::string> arguments;  // "{dir}" is the case's folder
    bool inFolder;                       // run with the folder as working directory
    const char* message;
};

// Googletest builds a new fixture object for each case, so each one starts from its own folder and
// cannot see what another case left.
class ToolsOutputClash : public ::testing::TestWithParam<ClashCase> {
protected:
    void SetUp() override {
        Audio in = tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2000, 440.0, 0.3);
        tooltest::writeAudio(dir.file("in.wav"), in);
        // The cases name the plug-in as an output, so they work on a copy and the built fixture
        // that other tests load is not at stake.
        std::filesystem::copy_file(tooltest::fixturePlugin("good"), dir.file("p.so"));
        // The tool itself makes the chunk, so the cases that read it with --chunk have a real one.
        // A fatal failure here keeps the test body from running.
        ASSERT_EQ(
            runRender({"chunk", dir.file("p.so"), "--save-chunk", dir.file("a.chunk")}).exitCode,
            0);
        // A hard link is a second name for the same inode. Neither comparing paths nor resolving
        // links reveals it; only the device and inode numbers do.
        std::filesystem::create_hard_link(dir.file("in.wav"), dir.file("in-link.wav"));
        std::filesystem::create_symlink(dir.file("p.so"), dir.file("link.so"));
        // The folder must exist for paths such as "{dir}/sub/../a.chunk" to resolve.
        std::filesystem::create_directory(dir.file("sub"));
    }
    TempDir dir;
};

// The command is refused as a mistake before any work: nothing read is
// touched and nothing new appears.
TEST_P(ToolsOutputClash, IsRefusedAndEveryFileStaysAsItWas) {
    const ClashCase& c = GetParam();
    // Taken after SetUp, so the links, the chunk and the folder count as already there.
    const auto before = snapshot(dir.path());
    const ProcessResult r =
        runRender(expand(c.arguments, dir.path()), c.inFolder ? dir.path() : "");
    // Exit code 2 marks a refused command line; the tests below expect 1 when the render or the
    // writing itself fails.
    EXPECT_EQ(r.exitCode, 2) << describe(r);
    EXPECT_TRUE(contains(r.err, expand({c.message}, dir.path()).front())) << describe(r);
    EXPECT_EQ(snapshot(dir.path()), before) << "files changed or appeared\n" << describe(r);
}

// The cases go by what is at risk: first the input audio, then the plug-in, then the chunk being
// read. In the last three, two outputs name one file that does not exist yet, so there is no inode
// to compare and the match has to come from the paths: "{dir}/r.png" and "{dir}/./r.png" are one
// file, as are "s.png" run inside the folder and "{dir}/s.png".
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsOutputClash,
    ::testing::Values(
        ClashCase{"SaveChunkOverInputAudio",
                  {"-p", "{dir}/p.so", "{dir}/in.wav", "-o", "{dir}/out.wav", "--save-chunk",
                   "{dir}/in.wav"},
                  false,
                  "--save-chunk {dir}/in.wav would overwrite the input audio {dir}/in.wav"},
        ClashCase{"OutputOverInputByAnotherName",
                  {"-p", "p.so", "in.wav", "-o", "./in.wav"},
                  true,
                  "would overwrite the input audio in.wav"},
        ClashCase{"OutputOverInputThroughAHardLink",
                  {"-p", "{dir}/p.so", "{dir}/in.wav", "-o", "{dir}/in-link.wav"},
                  false,
                  "would overwrite the input audio"},
        ClashCase{"OutputOverThePlugin",
                  {"-p", "{dir}/p.so", "-o", "{dir}/p.so"},
                  false,
                  "would overwrite the plug-in"},
        ClashCase{"OutputOverThePluginThroughASymlink",
                  {"-p", "{dir}/p.so", "-o", "{dir}/link.so"},
                  false,
                  "would overwrite the plug-in"},
        ClashCase{"ScreenshotOverThePlugin",
                  {"screenshot", "{dir}/p.so", "-o", "{dir}/p.so"},
                  false,
                  "would overwrite the plug-in"},
        ClashCase{"ResponseOverThePlugin",
                  {"response", "{dir}/p.so", "-o", "{dir}/p.so"},
                  false,
                  "would overwrite the plug-in"},
        ClashCase{"SaveChunkOverThePlugin",
                  {"info", "{dir}/p.so", "--save-chunk", "{dir}/link.so"},
                  false,
                  "would overwrite the plug-in"},
        ClashCase{
            "OutputOverTheChunkRead",
            {"-p", "{dir}/p.so", "{dir}/in.wav", "-o", "{dir}/a.chunk", "--chunk", "{dir}/a.chunk"},
            false,
            "would overwrite --chunk"},
        ClashCase{"SaveChunkOverTheChunkRead",
                  {"chunk", "{dir}/p.so", "--chunk", "{dir}/a.chunk", "--save-chunk",
                   "{dir}/sub/../a.chunk"},
                  false,
                  "would overwrite --chunk"},
        ClashCase{"CsvAndPlotOneNewFile",
                  {"response", "{dir}/p.so", "-o", "{dir}/r.png", "--csv", "{dir}/./r.png"},
                  false,
                  "name the same file"},
        ClashCase{"SaveChunkAndOutputOneNewFile",
                  {"-p", "{dir}/p.so", "{dir}/in.wav", "-o", "{dir}/new.wav", "--save-chunk",
                   "{dir}/sub/../new.wav"},
                  false,
                  "name the same file"},
        ClashCase{"SaveChunkAndScreenshotOneNewFile",
                  {"screenshot", "{dir}/p.so", "-o", "s.png", "--save-chunk", "{dir}/s.png"},
                  true,
                  "name the same file"}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.name); });

// Outputs that are different files, even with one name in different folders, are fine.
TEST(ToolsOutputFiles, OutputsOfOneNameInDifferentFoldersAreWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                                            44100, 500, 100.0, 0.1));
    // The name x has no extension, so --format states the file type. Both outputs share that name,
    // which would be refused if only the last part of the path were compared.
    const ProcessResult r =
        runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o", dir.file("x"),
                   "--format", "wav", "--save-chunk", dir.file("sub/x")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readAudio(dir.file("x")).frames(), 500);
    EXPECT_EQ(tooltest::readBytes(dir.file("sub/x")).size(), 16u);  // the fixture's chunk
}

struct FileSet {
    std::string input, output;
};

// A render that fails midway (the input's data breaks off) keeps the file it
// was to replace and leaves no part of its own.
TEST(ToolsOutputFiles, FailedRenderKeepsTheFileItWasToReplace) {
    TempDir dir;
    Audio noise;
    noise.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    noise.sampleRate = 44100;
    // A fixed seed gives the same noise on every run. Noise hardly compresses, so the FLAC file
    // stays large and half of it still holds plenty of audio before the break.
    uint32_t state = 12345;
    for (int i = 0; i < 44100; ++i) {
        state = state * 1664525u + 1013904223u;
        // The state is read as a signed 32-bit number and divided by 2^32, which gives samples
        // from -0.5 up to just below 0.5. The first state is 87628868, or about 0.0204.
        noise.samples.push_back(static_cast<double>(static_cast<int32_t>(state)) / 4294967296.0);
    }
    tooltest::writeAudio(dir.file("whole.flac"), noise);
    std::vector<uint8_t> bytes = tooltest::readBytes(dir.file("whole.flac"));
    ASSERT_GT(bytes.size(), 40000u);
    // Cutting the end off leaves the header whole, so the file opens normally and the error comes
    // only while its audio is being read.
    bytes.resize(bytes.size() / 2);
    tooltest::writeBytes(dir.file("cut.flac"), bytes);
    // Four bytes that are no audio file: a render that opened its output in place would destroy
    // them, and the snapshot would show it.
    tooltest::writeBytes(dir.file("out.wav"), {'k', 'e', 'e', 'p'});
    const auto before = snapshot(dir.path());

    const ProcessResult r = runRender(
        {"-p", tooltest::fixturePlugin("good"), dir.file("cut.flac"), "-o", dir.file("out.wav")});
    // The input is accepted at first and fails during the work, hence 1 and not 2.
    ASSERT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "cannot read audio file " + dir.file("cut.flac") +
                                    ": flac decoder lost sync"))
        << r.err;
    EXPECT_EQ(snapshot(dir.path()), before);
}

// One signal, sent with or without an older file under the output's name.
struct InterruptCase {
    const char* name;
    int signal;
    bool outputExists;
};

// Holds no state of its own; it only ties the test to its parameter type.
class ToolsInterruptedRender : public ::testing::TestWithParam<InterruptCase> {};

// Stopped midway, a render leaves the file of its name as it was (or no file)
// and no temporary file. The slow fixture takes 2 ms a block: 500 blocks.
TEST_P(ToolsInterruptedRender, LeavesNoPartOfItsOutput) {
    const InterruptCase& c = GetParam();
    TempDir dir;
    // 32000 frames in blocks of 64 make the 500 blocks, so about one second is left in which to
    // catch the render at work.
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                            8000, 32000, 50.0, 0.3));
    // Without the old file, the snapshot holds in.wav alone, so an out.wav left by the render
    // counts as a difference.
    if (c.outputExists) tooltest::writeBytes(dir.file("out.wav"), {'o', 'l', 'd'});
    const auto before = snapshot(dir.path());
    // Interrupted once the render has written into its temporary file.
    auto midway = [&] {
        // The temporary file lies beside the output, with a name that starts with a dot and the
        // output's name; rfind at position 0 tests for that prefix. More than 4096 bytes means
        // that audio has been written, not just a WAV header.
        for (const std::string& name : tooltest::listDirectory(dir.path()))
            if (name.rfind(".out.wav.vodrin-", 0) == 0 &&
                std::filesystem::file_size(dir.file(name)) > 4096)
                return true;
        return false;
    };
    bool signalled = false;
    const ProcessResult r =
        tooltest::runRenderAndSignal({"-p", tooltest::fixturePlugin("slow"), dir.file("in.wav"),
                                      "-o", dir.file("out.wav"), "--block", "64"},
                                     midway, c.signal, signalled);
    // Without this check, a render that finished early would be judged as if it had been
    // interrupted.
    ASSERT_TRUE(signalled) << "the render ended before it could be interrupted\n" << describe(r);
    // The shell's convention for death by signal: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
    EXPECT_EQ(r.exitCode, 128 + c.signal) << describe(r);
    EXPECT_EQ(snapshot(dir.path()), before) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsInterruptedRender,
                         ::testing::Values(InterruptCase{"InterruptOverAnOldFile", SIGINT, true},
                                           InterruptCase{"InterruptANewFile", SIGINT, false},
                                           InterruptCase{"TerminateOverAnOldFile", SIGTERM, true},
                                           InterruptCase{"HangUpANewFile", SIGHUP, false}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             // This becomes the end of the test's name, so case names must be
                             // unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The output keeps the mode of the file it replaces; a new one gets the usual mode.
TEST(ToolsOutputFiles, ReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"),
                         tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800, 50.0, 0.3));
    tooltest::writeBytes(dir.file("old.wav"), {'x'});
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a lost mode would
    // show.
    std::filesystem::permissions(dir.file("old.wav"), std::filesystem::perms(0640));
    const std::string plugin = tooltest::fixturePlugin("good");
    ASSERT_EQ(runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("old.wav")}).exitCode, 0);
    ASSERT_EQ(runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("new.wav")}).exitCode, 0);
    // The umask can only be read by setting it, so it is put back at once. A child process
    // inherits it, so the render worked under the same mask.
    const mode_t mask = umask(0);
    umask(mask);
    auto mode = [&](const char* name) {
        return static_cast<unsigned>(std::filesystem::status(dir.file(name)).permissions());
    };
    EXPECT_EQ(mode("old.wav"), 0640u);
    // With a umask of 022 this is 0666 & ~022 = 0644.
    EXPECT_EQ(mode("new.wav"), 0666u & ~static_cast<unsigned>(mask));
    // The frame count proves that the old file's single byte was really replaced, not just that
    // its mode stayed.
    EXPECT_EQ(tooltest::readAudio(dir.file("old.wav")).frames(), 800);
}

// One output that cannot be written. The message may hold {missing} or {dir}, which the loop below
// fills in.
struct WriteFailureCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

// "cannot write FILE" says why, in the system's words, before any work.
TEST(ToolsOutputFiles, CannotWriteSaysWhy) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"),
                         tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800, 50.0, 0.3));
    const std::string good = tooltest::fixturePlugin("good");
    // The folder "none" is not created, so paths built on this one fail with the system's "No such
    // file or directory".
    const std::string missing = dir.file("none/x");
    const std::vector<WriteFailureCase> cases = {
        {"AudioIntoAMissingFolder",
         {"-p", good, dir.file("in.wav"), "-o", missing + ".wav"},
         "cannot write {missing}.wav: No such file or directory"},
        {"AudioOverAFolder",
         {"-p", good, dir.file("in.wav"), "-o", dir.path()},
         "cannot write {dir}: Is a directory"},
        {"ChunkIntoAMissingFolder",
         {"chunk", good, "--save-chunk", missing},
         "cannot write {missing}: No such file"},
        {"PlotIntoAMissingFolder",
         {"response", good, "-o", missing + ".png"},
         "cannot write {missing}.png: No such file"},
        {"CsvIntoAMissingFolder",
         {"response", good, "-o", dir.file("p.png"), "--csv", missing},
         "cannot write {missing}: No such file"},
        {"PictureIntoAMissingFolder",
         {"screenshot", good, "-o", missing + ".png"},
         "cannot write {missing}.png: No such file"},
    };
    for (const WriteFailureCase& c : cases) {
        const ProcessResult r = runRender(c.arguments);
        std::string message = c.message;
        // 9 is the length of "{missing}". With /tmp/t as the folder, "{missing}.png" becomes
        // "/tmp/t/none/x.png"; expand then fills in {dir} for the case that names the folder
        // itself.
        for (size_t at = message.find("{missing}"); at != std::string::npos;
             at = message.find("{missing}"))
            message.replace(at, 9, missing);
        message = expand({message}, dir.path()).front();
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << describe(r);
        EXPECT_TRUE(contains(r.err, message)) << c.name << ": " << message << "\n" << describe(r);
        // The word "latency" in the normal output serves as the sign that the plug-in was run.
        EXPECT_FALSE(contains(r.out, "latency"))
            << c.name << ": the plug-in ran before the output was checked";
    }
    // Checked once after all the cases, which share the folder. It also covers p.png, whose place
    // is writable: it must not be left behind when the CSV beside it cannot be written.
    EXPECT_EQ(tooltest::listDirectory(dir.path()), (std::vector<std::string>{"in.wav"}));
}

}  // namespace
