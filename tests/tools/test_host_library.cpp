// SPDX-License-Identifier: ISC
// vodrin_host against the fixture plug-ins (each misbehaving in one way) and
// against plug-ins installed from Debian.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "FixtureProtocol.h"
#include "HostError.h"
#include "PluginInstance.h"
#include "ToolTestSupport.h"

using namespace vodrin::host;

namespace {

// Keeps the fixture module loaded across an instance's close so its log survives.
class FixtureLog {
public:
    // Takes a second reference on the module, since dlopen counts them, so the fixture's static
    // log stays in memory when the instance lets go of its own. Declare the log before the
    // instance: locals are destroyed in reverse order, so this reference is the last to go. A
    // failed dlopen leaves a null handle, which text() copes with.
    explicit FixtureLog(const std::string& path)
        : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    // Gives back only the reference taken in the constructor; dlclose must not be called with
    // null.
    ~FixtureLog() {
        if (handle_) dlclose(handle_);
    }
    std::string text() const {
        // The null check matters on glibc, where a null handle means RTLD_DEFAULT and dlsym would
        // search every global library instead of failing.
        auto get =
            handle_ ? reinterpret_cast<const char* (*)()>(dlsym(handle_, "fixtureLog")) : nullptr;
        // No expected log equals this text, so a module that did not load or exports no log shows
        // up as a failed comparison, not as a call through null.
        return get ? get() : "<no log>";
    }

private:
    void* handle_;
};

// A fixture build and the exported symbol the host should have picked as its entry.
struct EntryCase {
    const char* variant;
    const char* entryName;
};

class ToolsHostEntryLookup : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ToolsHostEntryLookup, FindsTheEntryAndCreatesTheEffect) {
    // The library is opened apart from the instance so that the chosen entry name can be read
    // before any effect exists; the instance is then built on this same library.
    auto library = PluginLibrary::open(tooltest::fixturePlugin(GetParam().variant));
    EXPECT_EQ(library->entryName(), GetParam().entryName);
    PluginInstance plugin(library);
    // Both variants carry the same id, so this shows that the effect came from the fixture
    // whichever entry was used.
    EXPECT_EQ(plugin.uniqueId(), vstFourCC('f', 'x', 'D', 'l'));
    EXPECT_EQ(plugin.numInputs(), 2);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsHostEntryLookup,
                         ::testing::Values(EntryCase{"good", "VSTPluginMain"},
                                           EntryCase{"main_only", "main"}));

struct LoadFailure {
    const char* variant;  // fixture name, or a path when it starts with '/'
    // A part of the HostError text, not the whole of it: the test searches for it with find.
    const char* message;
};

class ToolsHostLoadFailures : public ::testing::TestWithParam<LoadFailure> {};

// A try block is used in place of EXPECT_THROW because the message has to be checked as well as
// the type. An exception of another type is not caught here and fails the test through GoogleTest.
TEST_P(ToolsHostLoadFailures, AreReportedAsHostErrors) {
    const std::string variant = GetParam().variant;
    const std::string path = variant[0] == '/' ? variant : tooltest::fixturePlugin(variant);
    try {
        PluginInstance::load(path);
        // Reached only when load returns normally; FAIL also leaves the test at once.
        FAIL() << "loading " << path << " should fail";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// The last two cases share a message on purpose: a path that does not exist and an existing text
// file that is no shared object must both end as a load error.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsHostLoadFailures,
    ::testing::Values(LoadFailure{"no_entry", "exports neither VSTPluginMain nor main"},
                      LoadFailure{"null_entry", "returned no effect"},
                      LoadFailure{"bad_magic", "wrong magic 0x4e6f7065"},  // 'Nope'
                      LoadFailure{"huge_counts", "impossible channel counts 1000000 in"},
                      LoadFailure{"/nonexistent/plugin.so", "cannot load plug-in"},
                      LoadFailure{"/etc/hostname", "cannot load plug-in"}));

TEST(ToolsHostCallback, AnswersTheVersionWhileTheEntryRuns) {
    const std::string path = tooltest::fixturePlugin("good");
    FixtureLog log(path);
    auto plugin = PluginInstance::load(path);
    // The instance has not been opened or prepared, so the log holds just the version query made
    // inside the entry. 2400 is how VST 2.4 states its version.
    EXPECT_EQ(log.text(), "hostversion:2400");
}

TEST(ToolsHostLifeCycle, DrivesThePluginInHostOrder) {
    const std::string path = tooltest::fixturePlugin("good");
    FixtureLog log(path);
    {
        // The inner block destroys the instance before the log is read, so anything sent on
        // destruction would be in the text too.
        auto plugin = PluginInstance::load(path);
        plugin->open();
        plugin->prepare(48000.0, 256);
        ChannelBuffers<float> in(2, 256), out(2, 256);
        plugin->processFloat(in, out, 256);
        plugin->prepare(96000.0, 128);  // a change is bracketed by suspend and resume
        plugin->close();
        plugin->close();  // a second close sends nothing
    }
    // The first prepare gives rate, block, mains:1 and start. The second first undoes these with
    // stop and mains:0, then repeats the four with the new values. close sends stop, mains:0 and
    // close. There is a single close at the end, so neither the repeated call nor the destructor
    // sent another, and processing leaves no entry.
    EXPECT_EQ(log.text(), "hostversion:2400 open rate:48000 block:256 mains:1 start "
                          "stop mains:0 rate:96000 block:128 mains:1 start stop mains:0 close");
}

TEST(ToolsHostTexts, KeepLongTextsAndCutUnterminatedOnes) {
    auto good = PluginInstance::load(tooltest::fixturePlugin("good"));
    // 48 characters, where the VST 2.4 limit for an effect name is 32; plug-ins overrun it, so the
    // host must neither cut the text nor overflow.
    EXPECT_EQ(good->effectName(), "Fixture Delay With A Name Longer Than Thirty-Two");
    EXPECT_EQ(good->parameterName(2), "A parameter name far beyond eight characters");
    EXPECT_EQ(good->parameterLabel(0), "dB");
    // The fixture has parameters 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(good->parameterName(3), "");  // out of range: not asked
    EXPECT_EQ(good->parameterName(-1), "");

    auto nonsense = PluginInstance::load(tooltest::fixturePlugin("nonsense"));
    const std::string cut(255, 'Z');  // 256 bytes written, no terminator: the host keeps 255
    EXPECT_EQ(nonsense->effectName(), cut);
    EXPECT_EQ(nonsense->vendorString(), cut);
    EXPECT_EQ(nonsense->parameterDisplay(0), cut);
}

TEST(ToolsHostParameters, PropertiesAreReadAndTerminated) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    VstParameterProperties properties{};
    // Parameter 0 offers no properties: the call reports false, and the caller must not rely on
    // the structure.
    EXPECT_FALSE(plugin->parameterProperties(0, properties));
    ASSERT_TRUE(plugin->parameterProperties(1, properties));
    EXPECT_EQ(std::string(properties.label), "Mix amount");
    EXPECT_EQ(std::string(properties.shortLabel), "mix");
    EXPECT_EQ(properties.maxInteger, 1);
    const ParameterInfo info = plugin->parameterInfo(1);
    EXPECT_TRUE(info.automatable);
    EXPECT_FALSE(plugin->parameterInfo(2).automatable);
    // The stored value is normalised, while the display is the plug-in's own text for it: 0.25
    // reads "25".
    EXPECT_FLOAT_EQ(info.value, 0.25f);
    EXPECT_EQ(info.display, "25");
}

struct FindCase {
    const char* text;
    // -1 stands for no match.
    VstInt32 index;
};

class ToolsHostFindParameter : public ::testing::TestWithParam<FindCase> {};

TEST_P(ToolsHostFindParameter, MatchesNamesThenIndices) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    EXPECT_EQ(plugin->findParameter(GetParam().text), GetParam().index);
}

// Names match whatever their case. A text that is no name is tried as an index: "2" gives 2, but
// "3" is past the last parameter and gives -1. The twenty-digit number exceeds even 64 bits, so it
// must be refused, not wrapped round to some valid index.
INSTANTIATE_TEST_SUITE_P(Tools, ToolsHostFindParameter,
                         ::testing::Values(FindCase{"Gain", 0}, FindCase{"gain", 0},
                                           FindCase{"MIX", 1}, FindCase{"mix AMOUNT", 1},
                                           FindCase{"2", 2}, FindCase{"0", 0}, FindCase{"3", -1},
                                           FindCase{"-1", -1}, FindCase{"Nope", -1},
                                           FindCase{"", -1}, FindCase{"99999999999999999999", -1}));

TEST(ToolsHostChunks, RoundTripRestoresParameters) {
    auto first = PluginInstance::load(tooltest::fixturePlugin("good"));
    // 0.125 and 0.75 are exact in binary, so the restored values can be compared with == below.
    first->setParameter(0, 0.125f);
    first->setParameter(2, 0.75f);
    const std::vector<uint8_t> chunk = first->getChunk(true);
    ASSERT_EQ(chunk.size(), 16u);

    // A separate instance, so the values can only have come from the chunk.
    auto second = PluginInstance::load(tooltest::fixturePlugin("good"));
    ASSERT_TRUE(second->setChunk(chunk, true));
    EXPECT_EQ(second->getParameter(0), 0.125f);
    EXPECT_EQ(second->getParameter(2), 0.75f);
    EXPECT_EQ(second->getChunk(true), chunk);

    // Cuts the 16-byte chunk to its first 10 bytes, too short to hold the whole state.
    const std::vector<uint8_t> truncated(chunk.begin(), chunk.begin() + 10);
    EXPECT_FALSE(second->setChunk(truncated, true));
    EXPECT_FALSE(second->setChunk({}, true));
    EXPECT_EQ(second->getParameter(0), 0.125f);  // a refused chunk changes nothing
}

TEST(ToolsHostChunks, ChunkSizeWithoutDataIsAnError) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("nonsense"));
    // The size the plug-in returns cannot be believed on its own; the host has to throw before it
    // copies from a missing pointer.
    EXPECT_THROW(plugin->getChunk(true), HostError);
}

TEST(ToolsHostCallback, RecordsEditGestures) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    // Drops whatever was recorded during loading, so that the gesture's calls are the only ones
    // counted.
    plugin->host().clearCalls();
    ASSERT_EQ(plugin->dispatch(effVendorSpecific, kFixtureEditGesture), 1);
    const std::vector<HostCall> calls = plugin->host().editCalls();
    // The order is part of the check: the value change must lie between the begin and the end of
    // the edit, and both it and the end name parameter 1.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[1].index, 1);
    EXPECT_EQ(calls[1].opt, 0.75f);
    EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ(calls[2].index, 1);
}

TEST(ToolsHostCallback, AnswersTheUsualQueries) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    // 300 is an unusual block size, so the answer below must come from this call and not from a
    // common default.
    plugin->prepare(48000.0, 300);
    AEffect* effect = plugin->effect();
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 48000);
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 300);
    char vendor[65];
    // Filled with a non-zero byte so that the comparison holds only if the callback writes its own
    // terminator.
    std::memset(vendor, 'x', sizeof vendor);
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterGetProductString, 0, 0, vendor, 0.0f), 1);
    EXPECT_EQ(std::string(vendor), "vodrin-render");
    // An array, not a literal, because the callback takes a non-const pointer.
    char canDo[] = "sendVstMidiEvent";
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterCanDo, 0, 0, canDo, 0.0f), 0);
    EXPECT_EQ(vodrinHostCallback(effect, 9999, 0, 0, nullptr, 0.0f),
              0);  // unknown: no crash, no answer
}

// Every host of ours offers the same: start/stop calls, idle calls to an open
// editor and a window that follows the editor's size.
struct CanDoCase {
    const char* text;
    VstIntPtr answer;
};

class ToolsHostCanDo : public ::testing::TestWithParam<CanDoCase> {};

TEST_P(ToolsHostCanDo, AnswersAsEveryHostOfOurs) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    // A writable copy, since the callback's pointer argument is not const.
    std::string text = GetParam().text;
    EXPECT_EQ(vodrinHostCallback(plugin->effect(), audioMasterCanDo, 0, 0, &text[0], 0.0f),
              GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsHostCanDo,
                         ::testing::Values(CanDoCase{"sizeWindow", 1}, CanDoCase{"supplyIdle", 1},
                                           CanDoCase{"startStopProcess", 1},
                                           CanDoCase{"sendVstTimeInfo", 0}, CanDoCase{"", 0}));

// Stands in for an editor window: recordSize gets it back through the opaque pointer and notes the
// last size asked for.
struct Resized {
    int width = 0;
    int height = 0;
};

bool recordSize(void* window, int width, int height) {
    auto* resized = static_cast<Resized*>(window);
    resized->width = width;
    resized->height = height;
    // Tells the host that the window took the size, which the plug-in then sees as the answer 1.
    return true;
}

TEST(ToolsHostCallback, SizeWindowResizesTheEditorsWindowOnly) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    AEffect* effect = plugin->effect();
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterSizeWindow, 300, 200, nullptr, 0.0f),
              0);  // no window yet
    Resized resized;
    plugin->host().setWindow(recordSize, &resized);
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterSizeWindow, 300, 200, nullptr, 0.0f), 1);
    EXPECT_EQ(resized.width, 300);
    EXPECT_EQ(resized.height, 200);
    // A negative width and a height of 1073741824 (1 << 30) are turned down by the host itself.
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterSizeWindow, -5, 1 << 30, nullptr, 0.0f),
              0);  // no such screen
    // Still the old width: the refused size never reached recordSize.
    EXPECT_EQ(resized.width, 300);
}

// The numbers are the VST process levels: 1 for the user interface thread, 2 for the audio thread,
// 4 for offline rendering.
TEST(ToolsHostCallback, ProcessLevelFollowsTheThreadUnlessSet) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    AEffect* effect = plugin->effect();
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f),
              1);
    {
        // Marks the current thread as an audio thread until the block ends, so no second thread is
        // needed.
        AudioThreadScope audio;
        EXPECT_EQ(
            vodrinHostCallback(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f), 2);
    }
    // A level set by hand takes precedence over the one worked out from the thread.
    plugin->host().setProcessLevel(4);
    EXPECT_EQ(vodrinHostCallback(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f),
              4);
}

TEST(ToolsHostCallback, CountsAutomationOutsideTheRecord) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    AEffect* effect = plugin->effect();
    // numParams is one past the last valid index. The next call has a good index but a value above
    // 1, and the third is correct in both, so each counter must stop at 1.
    vodrinHostCallback(effect, audioMasterAutomate, effect->numParams, 0, nullptr, 0.5f);
    vodrinHostCallback(effect, audioMasterAutomate, 0, 0, nullptr, 1.5f);
    vodrinHostCallback(effect, audioMasterAutomate, 0, 0, nullptr, 0.5f);
    EXPECT_EQ(plugin->record().automateBadIndex.load(), 1);
    EXPECT_EQ(plugin->record().automateBadValue.load(), 1);
}

// The callback must not depend on anything the plug-in can overwrite.
TEST(ToolsHostCallback, FindsItsInstanceWhenThePluginOverwritesTheHostField) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    plugin->prepare(48000.0, 64);
    // A callback that took this field for its instance pointer would follow a meaningless address;
    // the right answer of 64 shows that it finds the instance in another way.
    plugin->effect()->resvd1 = 0x1234;
    EXPECT_EQ(vodrinHostCallback(plugin->effect(), audioMasterGetBlockSize, 0, 0, nullptr, 0.0f),
              64);
}

TEST(ToolsHostCallLog, KeepsCallsUpToItsCapacityAndCountsTheRest) {
    HostCallLog log(2);
    // With room for two, calls 0 and 1 are kept and 2, 3 and 4 only counted: the log keeps the
    // earliest calls and does not overwrite them.
    for (VstInt32 i = 0; i < 5; ++i) log.add(HostCall{audioMasterIdle, i, 0, 0.0f});
    const std::vector<HostCall> kept = log.calls();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].index, 1);
    EXPECT_EQ(log.dropped(), 3u);
}

TEST(ToolsHostProcessing, DelaysAnImpulseInBothPrecisions) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    plugin->open();
    ASSERT_TRUE(plugin->setProcessPrecision(true));
    plugin->prepare(44100.0, 64);
    ChannelBuffers<double> in(2, 64), out(2, 64);
    // Each channel has its own position and sign, so swapped or mixed channels would fail.
    in.channel(0)[3] = 1.0;
    in.channel(1)[5] = -0.5;
    plugin->processDouble(in, out, 64);
    EXPECT_EQ(out.channel(0)[3 + kFixtureLatency], 1.0);
    EXPECT_EQ(out.channel(1)[5 + kFixtureLatency], -0.5);
    // Nothing at the input's own position: the impulse was moved, not also passed straight
    // through.
    EXPECT_EQ(out.channel(0)[3], 0.0);

    ChannelBuffers<float> inF(2, 64), outF(2, 64);
    inF.channel(0)[0] = 0.25f;
    plugin->prepare(44100.0, 64);  // resume clears the delay line
    plugin->processFloat(inF, outF, 64);
    EXPECT_EQ(outF.channel(0)[kFixtureLatency], 0.25f);
}

// A plug-in with only the old accumulating call adds into the outputs; the
// host clears them first, so stale samples never leak into the result.
TEST(ToolsHostProcessing, AccumulatingPluginGetsClearedOutputs) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("accumulating"));
    plugin->open();
    // This fixture has no double precision processing, so the request is refused and the plug-in
    // stays usable in float.
    EXPECT_FALSE(plugin->setProcessPrecision(true));
    plugin->prepare(44100.0, 64);
    ChannelBuffers<float> in(2, 64), out(2, 64);
    in.channel(0)[2] = 0.5f;
    // Stale content that would show: without clearing, silent samples would come out as 9 and the
    // impulse as 9.5.
    for (int c = 0; c < 2; ++c) std::fill(out.channel(c), out.channel(c) + 64, 9.0f);
    plugin->processFloat(in, out, 64);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(out.channel(0)[i], i == 2 + kFixtureLatency ? 0.5f : 0.0f) << i;
        ASSERT_EQ(out.channel(1)[i], 0.0f) << i;
    }
    ChannelBuffers<double> inD(2, 64), outD(2, 64);
    // The double call has to throw, not fall back to the float path unnoticed.
    EXPECT_THROW(plugin->processDouble(inD, outD, 64), HostError);
}

TEST(ToolsHostProcessing, RefusesBlocksThatDoNotFit) {
    auto plugin = PluginInstance::load(tooltest::fixturePlugin("good"));
    plugin->open();
    plugin->prepare(44100.0, 32);
    // The buffers hold 64 samples, more than the prepared 32, so the refusal of 33 below can only
    // come from the block size.
    ChannelBuffers<float> in(2, 64), out(2, 64), mono(1, 64);
    EXPECT_THROW(plugin->processFloat(in, out, 33), HostError);    // beyond the block size
    EXPECT_THROW(plugin->processFloat(mono, out, 16), HostError);  // too few channels
    // Here 16 samples are within the block size, but the input holds only 8, so reading on would
    // run past its end.
    ChannelBuffers<float> shortIn(2, 8);
    EXPECT_THROW(plugin->processFloat(shortIn, out, 16), HostError);
}

TEST(ToolsHostThirdParty, ZamEq2ReportsItsIdentityAndParameters) {
    const std::string path = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (path.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    // Declared before the instance, so it is still in force while the plug-in is closed and
    // unloaded.
    tooltest::ThirdPartyLeakScope leaks;
    auto plugin = PluginInstance::load(path);
    plugin->open();
    plugin->prepare(48000.0, 512);
    EXPECT_EQ(plugin->effectName(), "ZamEQ2");
    EXPECT_EQ(plugin->vendorString(), "Damien Zammit");
    EXPECT_EQ(plugin->numInputs(), 1);
    EXPECT_EQ(plugin->numOutputs(), 1);
    const VstInt32 master = plugin->findParameter("Master Gain");
    ASSERT_GE(master, 0);
    const std::string before = plugin->parameterDisplay(master);
    plugin->setParameter(master, 0.9f);
    // Compared with a tolerance because a plug-in may convert the value to its own range and back,
    // which rounds.
    EXPECT_NEAR(plugin->getParameter(master), 0.9f, 1e-4);
    EXPECT_NE(plugin->parameterDisplay(master), before);
}

TEST(ToolsHostThirdParty, LspChunkRestoresTheSameChunk) {
    const std::string path = tooltest::installedPlugin("lsp-plugins/para-equalizer-x16-stereo.so");
    if (path.empty()) GTEST_SKIP() << "LSP parametric equaliser is not installed (lsp-plugins-vst)";
    tooltest::ThirdPartyLeakScope leaks;
    std::vector<uint8_t> saved;
    std::vector<uint8_t> fresh;
    {
        // The block closes the first instance before the second is loaded, so the two never run
        // side by side.
        auto plugin = PluginInstance::load(path);
        plugin->open();
        fresh = plugin->getChunk(true);
        const VstInt32 gain = plugin->findParameter("g_out");
        ASSERT_GE(gain, 0) << "LSP output gain parameter not found";
        plugin->setParameter(gain, 0.3f);
        saved = plugin->getChunk(true);
    }
    ASSERT_FALSE(saved.empty());
    // Without this, a plug-in whose chunk ignores the changed gain would pass the comparison at
    // the end with its default state.
    EXPECT_NE(saved, fresh);
    auto restored = PluginInstance::load(path);
    restored->open();
    ASSERT_TRUE(restored->setChunk(saved, true));
    EXPECT_EQ(restored->getChunk(true), saved);
}

}  // namespace
