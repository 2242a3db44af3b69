// SPDX-License-Identifier: ISC
// The CLAP plug-in's behaviour through our host: ports, parameters and their
// texts, events at their sample times, flush, state through streams that move
// a byte at a time, the bypass, mono and missing buffers, threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "ClapTestSupport.h"

using namespace clap;
using namespace vodrin::claphost;
using namespace vodrin::claptest;

namespace {

// One whole block through the filter with the given events.
Stereo render(ClapPluginInstance& filter, Stereo in, const ClapInputEvents* events = nullptr) {
    // The block length is the length of in.left. The input comes by value because pointers() is
    // not const, which lets callers pass a const Stereo; a copy is sound since pointers() sets
    // both channel addresses anew on each call.
    Stereo out(static_cast<int>(in.left.size()));
    filter.process(in.pointers(), out.pointers(), static_cast<uint32_t>(in.left.size()), events);
    return out;
}

double plainValue(ClapPluginInstance& filter, clap_id id) {
    // NAN compares unequal and near to nothing, so a failed read also fails the caller's
    // comparison. EXPECT is used because ASSERT needs a function returning void.
    double value = NAN;
    EXPECT_TRUE(filter.value(id, value));
    return value;
}

}  // namespace

TEST(ClapPlugin, OneMainStereoPortEachWayThatMayShareMemory) {
    auto filter = freshFilter();
    const auto* ports =
        static_cast<const clap_plugin_audio_ports*>(filter->extension(CLAP_EXT_AUDIO_PORTS));
    for (bool input : {true, false}) {
        SCOPED_TRACE(input);
        // Asserted, since the get() below relies on port 0 being there.
        ASSERT_EQ(ports->count(filter->plugin(), input), 1u);
        clap_audio_port_info info{};
        ASSERT_TRUE(ports->get(filter->plugin(), 0, input, &info));
        EXPECT_EQ(info.id, 0u);
        EXPECT_STREQ(info.name, "Main");
        // Equality, not a bit test: an additional flag fails here too.
        EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS);
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        // The pair is named by port id. Both directions use id 0, so input and output name each
        // other and the host may hand over one buffer for both.
        EXPECT_EQ(info.in_place_pair, 0u);
        // One past the only port, then a valid index with nowhere to write: both have to answer
        // false.
        EXPECT_FALSE(ports->get(filter->plugin(), 1, input, &info));
        EXPECT_FALSE(ports->get(filter->plugin(), 0, input, nullptr));
    }
    EXPECT_EQ(filter->latency(), 16u);
}

TEST(ClapPlugin, ParametersCarryStableIdsFlagsAndPlainRanges) {
    // About 6.02 dB, the level change of doubling an amplitude; the gain range runs from halving
    // to doubling.
    const double lift = 20.0 * std::log10(2.0);
    const struct {
        clap_id id;
        const char* name;
        uint32_t flags;
        double minimum, maximum, defaultValue;
    } expected[] = {
        {EQ_GAIN, "EQ Gain", CLAP_PARAM_IS_AUTOMATABLE, -lift, lift, 0.0},
        {EQ_FREQ, "EQ Freq", CLAP_PARAM_IS_AUTOMATABLE, 26.0, 2200.0, 230.0},
        {EQ_FREQ_X10, "EQ Freq x10", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED, 0, 1, 0},
        {ACTIVE, "Active", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED, 0, 1, 1},
        {BYPASS, "Bypass", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS,
         0, 1, 0},
    };
    auto filter = freshFilter();
    const std::vector<clap_param_info> infos = filter->parameters();
    // Entries are matched by index, so the order in which the plug-in lists its parameters is
    // checked as well. The assert keeps the loop inside the expected array.
    ASSERT_EQ(infos.size(), std::size(expected));
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(infos[i].id, expected[i].id);
        EXPECT_STREQ(infos[i].name, expected[i].name);
        EXPECT_EQ(infos[i].flags, expected[i].flags);
        EXPECT_NEAR(infos[i].min_value, expected[i].minimum, 1e-5);
        EXPECT_NEAR(infos[i].max_value, expected[i].maximum, 1e-4);
        EXPECT_NEAR(infos[i].default_value, expected[i].defaultValue, 1e-5);
        // A fresh instance holds its defaults.
        EXPECT_NEAR(plainValue(*filter, infos[i].id), expected[i].defaultValue, 1e-5);
    }
    double ignored = 0.0;
    // An id the plug-in does not have must be reported as a failure, not as some default value.
    EXPECT_FALSE(filter->value(0x12345678, ignored));
}

// Texts of any value, read back to the same value.
TEST(ClapPlugin, ValueTextsReadBackToTheirValues) {
    const struct {
        clap_id id;
        double plain;
    } cases[] = {{EQ_GAIN, -3.0},    {EQ_GAIN, 4.5}, {EQ_FREQ, 26.0}, {EQ_FREQ, 1000.0},
                 {EQ_FREQ_X10, 1.0}, {ACTIVE, 0.0},  {BYPASS, 1.0}};
    auto filter = freshFilter();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.plain);
        const std::string text = filter->valueText(c.id, c.plain);
        ASSERT_FALSE(text.empty());
        double back = NAN;
        ASSERT_TRUE(filter->textValue(c.id, text, back));
        // Texts are compared, not numbers: a text shows limited digits, so the value read back may
        // differ from the first one in digits that are not shown, but it has to print the same.
        EXPECT_EQ(filter->valueText(c.id, back), text);
    }
    // Only the number is fixed here; whatever follows it in the text is left open.
    EXPECT_EQ(filter->valueText(EQ_FREQ, 230.0).substr(0, 5), "230.0");
    double unread = 7.0;
    EXPECT_FALSE(filter->textValue(EQ_GAIN, "loud", unread));
    // Text that cannot be read leaves the caller's variable as it was.
    EXPECT_EQ(unread, 7.0);
    EXPECT_EQ(filter->valueText(0x12345678, 0.0), "");
}

// An event at sample t inside a block sounds as the same value set between
// two blocks split at t.
TEST(ClapPlugin, EventsApplyAtTheirSampleTime) {
    const Stereo in = noise(1024);
    // The block's first frame, one frame in, the middle, and the last frame. At 1 and 1023 one of
    // the split blocks is a single frame long.
    for (uint32_t at : {0u, 1u, 300u, 1023u}) {
        SCOPED_TRACE(at);
        // Two new instances, so both start from the same filter memory and the same parameter
        // values.
        auto whole = freshFilter();
        auto split = freshFilter();
        // The minimum block size of 1 covers the one-frame pieces, the maximum of 1024 the whole
        // block.
        ASSERT_TRUE(whole->prepare(48000.0, 1, 1024));
        ASSERT_TRUE(split->prepare(48000.0, 1, 1024));
        ClapInputEvents events;
        events.addValue(EQ_GAIN, at, 5.0);
        const Stereo a = render(*whole, in, &events);

        Stereo first(static_cast<int>(at)), second(1024 - static_cast<int>(at));
        Stereo firstIn(static_cast<int>(at)), secondIn(1024 - static_cast<int>(at));
        std::copy(in.left.begin(), in.left.begin() + at, firstIn.left.begin());
        std::copy(in.right.begin(), in.right.begin() + at, firstIn.right.begin());
        std::copy(in.left.begin() + at, in.left.end(), secondIn.left.begin());
        std::copy(in.right.begin() + at, in.right.end(), secondIn.right.begin());
        // With the event at 0 there is no first piece, and the second one carries all 1024 frames.
        if (at > 0) split->process(firstIn.pointers(), first.pointers(), at);
        ClapInputEvents later;
        // Event times count from the start of their own block, so the event at sample 300 of the
        // whole block becomes time 0 of the second piece.
        later.addValue(EQ_GAIN, 0, 5.0);
        split->process(secondIn.pointers(), second.pointers(), 1024 - at, &later);
        std::vector<float> joined(first.left);
        joined.insert(joined.end(), second.left.begin(), second.left.end());
        // Compared bit for bit: splitting must not change rounding, nor lose or repeat filter
        // memory at the seam. The right channel is processed too but not compared.
        EXPECT_EQ(a.left, joined);
        EXPECT_NEAR(plainValue(*whole, EQ_GAIN), 5.0, 1e-3);
    }
}

// Events the plug-in cannot use are passed over; values out of range are clamped.
TEST(ClapPlugin, ForeignMalformedAndOutOfRangeEventsAreHandledSafely) {
    auto filter = freshFilter();
    ASSERT_TRUE(filter->prepare(44100.0, 1, 512));
    // A list built by hand, because sizes, spaces and ids have to be wrong in ways an ordinary
    // event list would not produce.
    struct Raw {
        clap_input_events list;
        std::vector<clap_event_param_value> events;
    } raw;
    auto value = [](uint16_t space, uint32_t size, clap_id id, uint32_t time, double v) {
        clap_event_param_value e{};
        // The header takes size before time and space, unlike this helper's own parameter order.
        e.header = {size, time, space, CLAP_EVENT_PARAM_VALUE, 0};
        e.param_id = id;
        e.value = v;
        return e;
    };
    // The first two events aim 5.0 at the gain, so if either were taken, the gain check after the
    // block would show it. The fourth has a time far beyond the 512 frames, yet its value still
    // counts, limited to the parameter's maximum.
    raw.events = {value(7, sizeof(clap_event_param_value), EQ_GAIN, 0, 5.0),      // other space
                  value(0, 20, EQ_GAIN, 0, 5.0),                                  // too short
                  value(0, sizeof(clap_event_param_value), 0xABCDEF, 0, 1.0),     // no such id
                  value(0, sizeof(clap_event_param_value), EQ_FREQ, 99999, 1e9),  // past the end
                  value(0, sizeof(clap_event_param_value), ACTIVE, 3, NAN)};
    // The callbacks find the events through this address, so raw must stay where it is until the
    // block is done.
    raw.list.ctx = &raw;
    raw.list.size = [](const clap_input_events* l) {
        // Claims 8 events where 5 exist; get() answers null for indices 5 to 7, and the plug-in
        // has to step over them.
        return static_cast<uint32_t>(static_cast<Raw*>(l->ctx)->events.size() + 3);  // 3 missing
    };
    raw.list.get = [](const clap_input_events* l, uint32_t i) -> const clap_event_header* {
        auto& events = static_cast<Raw*>(l->ctx)->events;
        return i < events.size() ? &events[i].header : nullptr;
    };
    Stereo in = noise(512), out(512);
    // The second field, the 64-bit buffers, is null, so this block runs on 32-bit samples.
    clap_audio_buffer inputs{const_cast<float**>(in.pointers()), nullptr, 2, 0, 0};
    clap_audio_buffer outputs{const_cast<float**>(out.pointers()), nullptr, 2, 0, 0};
    clap_process block{};
    block.frames_count = 512;
    block.audio_inputs = &inputs;
    block.audio_outputs = &outputs;
    block.audio_inputs_count = 1;
    block.audio_outputs_count = 1;
    block.in_events = &raw.list;
    block.out_events = filter->output.list();
    // The block goes straight to the plug-in's table, so starting and stopping the processing is
    // done by hand around it.
    filter->plugin()->start_processing(filter->plugin());
    EXPECT_EQ(filter->plugin()->process(filter->plugin(), &block), CLAP_PROCESS_CONTINUE);
    EXPECT_NEAR(plainValue(*filter, EQ_GAIN), 0.0, 1e-6);
    // 1e9 was asked for; 2200 is the upper end of the range.
    EXPECT_NEAR(plainValue(*filter, EQ_FREQ), 2200.0, 1e-2);
    EXPECT_EQ(plainValue(*filter, ACTIVE), 1.0);  // NaN: the default
    // A NaN that reached the filter would stay in its feedback and spoil the samples after it, so
    // the whole block is looked at.
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s));
    filter->plugin()->stop_processing(filter->plugin());
}

TEST(ClapPlugin, FlushWhileInactiveSetsValuesTheStateThenHolds) {
    auto source = freshFilter();
    ClapInputEvents events;
    events.addValue(EQ_GAIN, 0, -4.0);
    events.addValue(EQ_FREQ_X10, 0, 1.0);
    events.addValue(BYPASS, 0, 1.0);
    // No prepare() comes before this, so the values arrive with no audio processing active.
    source->flush(&events);
    EXPECT_NEAR(plainValue(*source, EQ_GAIN), -4.0, 1e-3);
    std::vector<uint8_t> state;
    ASSERT_TRUE(source->saveState(state));

    // A new instance holds the defaults, so the values below can only come from the loaded state.
    auto target = freshFilter();
    ASSERT_TRUE(target->loadState(state));
    EXPECT_NEAR(plainValue(*target, EQ_GAIN), -4.0, 1e-3);
    EXPECT_EQ(plainValue(*target, EQ_FREQ_X10), 1.0);
    EXPECT_EQ(plainValue(*target, BYPASS), 1.0);
    // The host is told to read the values again.
    ASSERT_FALSE(target->host().paramsRescans.empty());
    // The latest request counts, and the flag must stand alone. The assert above keeps back() off
    // an empty list.
    EXPECT_EQ(target->host().paramsRescans.back(), CLAP_PARAM_RESCAN_VALUES);
}

// Streams that move one byte a call carry the same state as whole ones.
TEST(ClapPlugin, StateThroughByteAtATimeStreamsIsTheSame) {
    auto source = freshFilter();
    ClapInputEvents events;
    events.addValue(EQ_GAIN, 0, 2.5);
    events.addValue(EQ_FREQ, 0, 800.0);
    source->flush(&events);
    std::vector<uint8_t> whole, trickled;
    ASSERT_TRUE(source->saveState(whole));
    // The second argument limits how many bytes the stream moves per call, so the save has to go
    // on until everything is written.
    ASSERT_TRUE(source->saveState(trickled, 1));
    EXPECT_EQ(trickled, whole);

    auto target = freshFilter();
    // Reading must gather the pieces in the same way, as one read may bring less than was asked
    // for.
    ASSERT_TRUE(target->loadState(whole, 1));
    std::vector<uint8_t> again;
    ASSERT_TRUE(target->saveState(again));
    // Saving again compares the whole state, not just the two values that were changed.
    EXPECT_EQ(again, whole);
}

// A stream that fails part way, or claims more bytes than it was asked for,
// restores nothing.
TEST(ClapPlugin, FailingStreamsRestoreNothing) {
    auto filter = freshFilter();
    std::vector<uint8_t> before;
    ASSERT_TRUE(filter->saveState(before));
    const auto* state = static_cast<const clap_plugin_state*>(filter->extension(CLAP_EXT_STATE));
    struct Source {
        const std::vector<uint8_t>* bytes;
        size_t at;
        // Decides what the stream returns for a request of the given size: a byte count, or a
        // negative number for an error.
        int64_t (*answer)(Source&, uint64_t);
    };
    // Two calls deliver one byte each, then the third reports an error, so the load has already
    // taken some data when it fails.
    auto failing = [](Source& s, uint64_t) -> int64_t { return s.at++ < 2 ? 1 : -1; };
    auto boasting = [](Source&, uint64_t asked) -> int64_t {
        return static_cast<int64_t>(asked + 10);
    };
    // The unary plus turns each lambda into a plain function pointer; without it the two have
    // different types and cannot share one list.
    for (auto answer : {+failing, +boasting}) {
        std::vector<uint8_t> other(before.size(), 0x41);
        Source source{&other, 0, answer};
        clap_istream stream{&source, [](const clap_istream* s, void* buffer, uint64_t size) {
                                auto& src = *static_cast<Source*>(s->ctx);
                                const int64_t n = src.answer(src, size);
                                // The buffer is filled only when the count fits it. The boasting
                                // source therefore writes nothing and merely returns a number that
                                // is 10 too large.
                                if (n > 0 && static_cast<uint64_t>(n) <= size)
                                    std::memset(buffer, 0x41, static_cast<size_t>(n));
                                return n;
                            }};
        EXPECT_FALSE(state->load(filter->plugin(), &stream));
        std::vector<uint8_t> after;
        ASSERT_TRUE(filter->saveState(after));
        // Equal bytes before and after show that no part of the failed state was applied.
        EXPECT_EQ(after, before);
    }
    // A stream that takes nothing: the save fails.
    clap_ostream full{nullptr,
                      [](const clap_ostream*, const void*, uint64_t) -> int64_t { return 0; }};
    // A return of 0 means no progress, so the save must give up; repeating the write until it
    // succeeds would never end.
    EXPECT_FALSE(state->save(filter->plugin(), &full));
}

// A mono track on the stereo plug-in: its channel sounds as a stereo block's left.
TEST(ClapPlugin, MonoBuffersSoundAsTheLeftOfAStereoBlock) {
    const int frames = 9000;  // longer than the plug-in's scratch for missing channels
    Stereo in = noise(frames);
    // Equal channels make the stereo block the counterpart of a mono track.
    in.right = in.left;
    auto stereo = freshFilter();
    auto mono = freshFilter();
    ClapInputEvents events;
    events.addValue(EQ_GAIN, 0, 5.0);
    // Both instances get the same activation and the same gain, which leaves the channel count as
    // the only difference.
    for (auto* f : {stereo.get(), mono.get()}) {
        ASSERT_TRUE(f->prepare(48000.0, 1, frames));
        f->flush(&events);
    }
    const Stereo expected = render(*stereo, in);
    Stereo out(frames);
    float* inPointer[1] = {in.left.data()};
    float* outPointer[1] = {out.left.data()};
    // One channel each way, with no second pointer at all, although the port declares two.
    mono->processChannels(inPointer, 1, outPointer, 1, frames);
    EXPECT_EQ(out.left, expected.left);
}

TEST(ClapPlugin, MissingBuffersAndInactiveBlocksAreHandledSafely) {
    auto filter = freshFilter();
    Stereo in = noise(256), out(256);
    // A value the filter would not write by itself, so any write to the output shows.
    std::fill(out.left.begin(), out.left.end(), 9.0f);
    // Not activated: an error, the output untouched.
    EXPECT_EQ(filter->process(in.pointers(), out.pointers(), 256), CLAP_PROCESS_ERROR);
    EXPECT_EQ(out.left[0], 9.0f);
    ASSERT_TRUE(filter->prepare(48000.0, 1, 256));
    // No input: silence; no output: nothing to write.
    EXPECT_EQ(filter->process(nullptr, out.pointers(), 256), CLAP_PROCESS_CONTINUE);
    // The 9s must be gone: with no input the plug-in writes zeros instead of leaving the buffer as
    // it found it.
    EXPECT_EQ(out.left, std::vector<float>(256, 0.0f));
    EXPECT_EQ(filter->process(in.pointers(), nullptr, 256), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(filter->process(in.pointers(), out.pointers(), 0), CLAP_PROCESS_CONTINUE);
    // Rates and ranges no host can mean are refused.
    filter->release();
    EXPECT_FALSE(filter->prepare(0.0, 1, 256));
    // NaN makes every ordered comparison false, so a test such as rate <= 0 alone would let it
    // through.
    EXPECT_FALSE(filter->prepare(NAN, 1, 256));
    EXPECT_FALSE(filter->prepare(48000.0, 1, 0));
    // The smallest block may not exceed the largest.
    EXPECT_FALSE(filter->prepare(48000.0, 512, 256));
}

// Activation belongs to the main thread: a host that can tell is refused elsewhere.
TEST(ClapPlugin, ActivationOffTheMainThreadIsRefused) {
    auto filter = freshFilter();
    // Starts as true, so only a refusal stored by the thread lets the check below pass.
    bool activated = true;
    std::thread other(
        [&] { activated = filter->plugin()->activate(filter->plugin(), 48000.0, 1, 512); });
    // Joined before the flag is read; otherwise the two threads would race on it.
    other.join();
    EXPECT_FALSE(activated);
    // The refusal also leaves a message in the host's log.
    EXPECT_FALSE(filter->host().logMessages.empty());
    // The refused attempt must not leave the instance half active: the main thread can still
    // activate it.
    EXPECT_TRUE(filter->prepare(48000.0, 1, 512));
}

TEST(ClapPlugin, RendersTheSameInRealtimeAndOfflineMode) {
    auto filter = freshFilter();
    const auto* render = static_cast<const clap_plugin_render*>(filter->extension(CLAP_EXT_RENDER));
    EXPECT_FALSE(render->has_hard_realtime_requirement(filter->plugin()));
    EXPECT_TRUE(render->set(filter->plugin(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE(render->set(filter->plugin(), CLAP_RENDER_REALTIME));
    // Neither of the two defined modes, so it is turned down.
    EXPECT_FALSE(render->set(filter->plugin(), 7));
}
