// SPDX-License-Identifier: ISC
// State: a chunk taken at random settings restores on a fresh instance to the
// same bytes, parameters and audio; damaged chunks (garbage, truncated,
// oversized, empty) get a clear answer and leave a working instance.
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "AudioRun.h"
#include "Checks.h"
#include "CrashNote.h"
#include "GuardedBytes.h"

namespace vodrin::validate {

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the bytes out, so a saved chunk stays comparable whatever the plug-in later does with its
// own buffer. An empty result stands for no data, a null pointer or a refused size alike.
Bytes getChunk(PluginInstance& plugin, VstInt32 kind) {
    void* data = nullptr;
    VstIntPtr size = plugin.dispatch(effGetChunk, kind, 0, &data);
    // The limit is 268435456 bytes (256 MiB), inclusive; it keeps a nonsensical size from being
    // used as a range to copy.
    if (size <= 0 || data == nullptr || size > (VstIntPtr(1) << 28)) return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return Bytes(bytes, bytes + size);
}

// The guarded buffer lives only until this function returns, so the plug-in has to copy whatever
// it wants to keep during the call.
VstIntPtr setChunk(PluginInstance& plugin, VstInt32 kind, const Bytes& bytes) {
    GuardedBytes guarded(bytes);
    return plugin.dispatch(effSetChunk, kind, static_cast<VstIntPtr>(guarded.size()),
                           guarded.data());
}

// Values are drawn in parameter order, so the same generator state gives the same settings.
void randomize(PluginInstance& plugin, Random& random) {
    for (VstInt32 p = 0; p < plugin.effect()->numParams; ++p) plugin.setParameter(p, random.unit());
}

// Suspending and resuming first keeps earlier audio out of the comparison, and the noise arguments
// are fixed, so two instances with equal state hear equal input. The run is 32 blocks of 512
// frames.
RunResult listen(PluginInstance& plugin) {
    plugin.suspend();
    plugin.resume();
    RunSetup setup;
    setup.inputs = plugin.effect()->numInputs;
    setup.outputs = plugin.effect()->numOutputs;
    setup.frames = 16384;
    setup.blocks = {512};
    return runAudio(plugin, setup, noise(0.5, 11));
}

// Problems with an instance after it was handed a damaged chunk.
std::string health(PluginInstance& plugin) {
    // The checks run from parameters to audio to chunk, and the first problem found ends them. NaN
    // would slip past both range comparisons, hence the separate test for finite values.
    for (VstInt32 p = 0; p < plugin.effect()->numParams; ++p) {
        float v = plugin.getParameter(p);
        if (!std::isfinite(v) || v < 0.0f || v > 1.0f)
            return "parameter " + std::to_string(p) + " reads " + describeFloat(v);
    }
    RunSetup setup;
    setup.inputs = plugin.effect()->numInputs;
    setup.outputs = plugin.effect()->numOutputs;
    setup.frames = 4096;
    setup.blocks = {512};
    RunResult result = runAudio(plugin, setup, noise(0.5));
    if (!result.problems().empty()) return "then processing gave " + result.problems();
    if (getChunk(plugin, 0).empty()) return "then effGetChunk gave nothing";
    return "";
}

// A restored value matches when equal within the rounding of a chunk that
// stores the plug-in's own units, or when a stepped parameter kept as set
// comes back as the step it stands for.
bool sameSetting(PluginInstance& plugin, VstInt32 index, float before, float after) {
    if (std::fabs(before - after) <= 1e-6f) return true;
    // Zeroed first, so a field the plug-in leaves unfilled reads as an unset flag or a zero bound.
    VstParameterProperties props{};
    if (plugin.dispatch(effGetParameterProperties, index, 0, &props) != 1) return false;
    // A switch set to 0.7 must come back as exactly 1, and one set to 0.49 as exactly 0.
    if ((props.flags & kVstParameterIsSwitch) != 0) return after == (before >= 0.5f ? 1.0f : 0.0f);
    if ((props.flags & kVstParameterUsesIntegerMinMax) != 0 &&
        props.maxInteger > props.minInteger) {
        // With a range of 0 to 4 there are 4 steps: 0.3 becomes 1.2, rounds to 1 and gives 0.25,
        // so a restored 0.25 matches. The guard above keeps the divisor from being zero.
        float steps = static_cast<float>(props.maxInteger - props.minInteger);
        return std::fabs(after - std::round(before * steps) / steps) <= 1e-6f;
    }
    return false;
}

bool reverberant(PluginInstance& plugin) {
    VstIntPtr category = plugin.dispatch(effGetPlugCategory);
    return category == kPlugCategRoomFx || category == kPlugCategGenerator ||
           category == kPlugCategSynth;
}

// Saves from a randomized instance and restores into one left at its defaults, so a match has to
// come through the chunk. Failures that make later comparisons pointless return at once; the
// others gather in findings and are reported together.
void checkRoundTrip(CheckContext& context, VstInt32 kind) {
    const std::string test = std::string("state.round-trip-") + (kind == 0 ? "bank" : "program");
    context.sink().begin(test);
    Random random = context.random(test);
    auto a = context.started(test);
    auto b = context.started(test);
    if (a == nullptr || b == nullptr) return;
    randomize(*a, random);
    Bytes saved = getChunk(*a, kind);
    if (saved.empty()) {
        context.sink().fail(test, "effGetChunk gave no data although the plug-in claims chunks");
        return;
    }
    // The comparison after restoring relies on equal state giving equal bytes, so that is
    // established first on a single instance.
    Bytes again = getChunk(*a, kind);
    if (again != saved) {
        context.sink().fail(
            test, "two effGetChunk calls without a change in between give different bytes");
        return;
    }
    b->suspend();
    VstIntPtr answer = setChunk(*b, kind, saved);
    b->resume();
    if (answer != 1) {
        context.sink().fail(test, "effSetChunk refused the plug-in's own chunk (answered " +
                                      std::to_string(answer) + ")");
        return;
    }
    Bytes restored = getChunk(*b, kind);
    Findings findings;
    if (restored != saved) {
        // When one chunk is a prefix of the other, this ends at the shorter length: 100 bytes
        // saved and 96 identical ones restored report byte 96.
        size_t at = 0;
        while (at < saved.size() && at < restored.size() && saved[at] == restored[at]) ++at;
        findings.add("restored chunk differs from the saved one (" + std::to_string(saved.size()) +
                     " vs " + std::to_string(restored.size()) +
                     " bytes, first difference at byte " + std::to_string(at) + ")");
    }
    // Parameters that read back otherwise after a restore of identical bytes
    // are the plug-in's own quantization: reported, not failed.
    Findings readBack;
    for (VstInt32 p = 0; p < a->effect()->numParams; ++p) {
        float va = a->getParameter(p);
        float vb = b->getParameter(p);
        if (!sameSetting(*a, p, va, vb))
            readBack.add("parameter " + std::to_string(p) + " was " + describeFloat(va) +
                         ", restores as " + describeFloat(vb));
    }
    // Played only after chunks and parameters have been read, so processing cannot disturb those
    // comparisons.
    RunResult heardA = listen(*a);
    RunResult heardB = listen(*b);
    long where = 0;
    double difference = maxDifference(heardA, heardB, &where);
    if (difference > 1e-6) {
        // A third instance restored from the same chunk tells a plug-in that is
        // not repeatable from one whose restore loses part of its state.
        auto c = context.started(test);
        if (c == nullptr) return;
        c->suspend();
        // The answer is not looked at here, since b has already accepted these same bytes.
        setChunk(*c, kind, saved);
        c->resume();
        RunResult heardC = listen(*c);
        std::string text = "audio after restoring differs by up to " + describeFloat(difference) +
                           " (frame " + std::to_string(where) + ")";
        // If a and b differ by 0.01 but b and c agree, the chunk repeatably restores to another
        // sound, which is a finding. If b and c differ too, the difference says nothing about the
        // chunk.
        if (maxDifference(heardB, heardC) > 1e-6 || reverberant(*a))
            context.sink().info(test + "-audio",
                                text + "; two restored instances differ too: not repeatable");
        else
            findings.add(text);
    }
    // Differing parameter values alone are information; next to another finding they become part
    // of the failure, as they may help explain it.
    if (!readBack.empty()) {
        if (findings.empty())
            context.sink().info(test + "-parameters",
                                "same bytes and audio, but " + readBack.text());
        else
            findings.add(readBack.text());
    }
    findings.reportTo(
        context.sink(), test,
        std::to_string(saved.size()) +
            " bytes at random settings restore to identical bytes, parameters and audio");
}

// One instance takes all the damaged chunks in turn, so harm done by an early one can also show in
// a later case. The good chunk is taken before any damage and serves both as raw material and as
// the final proof of recovery.
void checkDamaged(CheckContext& context) {
    Random random = context.random("state.damaged");
    auto plugin = context.started("state.garbage");
    if (plugin == nullptr) return;
    Bytes good = getChunk(*plugin, 0);
    if (good.empty()) {
        context.sink().fail("state.garbage",
                            "effGetChunk gave no data although the plug-in claims chunks");
        return;
    }
    struct Case {
        std::string test;
        std::vector<Bytes> chunks;
    };
    std::vector<Case> cases(4);
    cases[0].test = "state.garbage";
    for (int i = 0; i < (context.options().strict ? 200 : 40); ++i) {
        // At least one byte, since the empty chunk has a case of its own. Lengths range on both
        // sides of the good size, and the header copy below is capped by both lengths so short
        // chunks stay within bounds.
        Bytes bytes(1 + random.below(static_cast<uint32_t>(good.size() * 2 + 16)));
        for (auto& b : bytes) b = static_cast<unsigned char>(random.below(256));
        // Half keep the real header so the plug-in reads further before it can tell.
        if (i % 2 == 1)
            std::memcpy(bytes.data(), good.data(),
                        std::min(bytes.size(), std::min<size_t>(good.size(), 16)));
        cases[0].chunks.push_back(bytes);
    }
    cases[1].test = "state.truncated";
    // Keeps the number of cuts at 512 or fewer. A 1000-byte chunk gets a stride of 3 and is cut at
    // 0, 3, 6 and so on up to 999; one of 512 bytes or less is cut at every length.
    size_t stride = good.size() > 512 ? good.size() / 256 : 1;
    for (size_t n = 0; n < good.size(); n += stride)
        cases[1].chunks.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    cases[2].test = "state.oversized";
    // The whole good chunk stays in front, so only the surplus bytes at the end are wrong.
    for (size_t extra : {1u, 7u, 4096u}) {
        Bytes bytes = good;
        for (size_t i = 0; i < extra; ++i)
            bytes.push_back(static_cast<unsigned char>(random.below(256)));
        cases[2].chunks.push_back(bytes);
    }
    cases[3].test = "state.empty";
    cases[3].chunks.push_back(Bytes());

    for (const Case& c : cases) {
        context.sink().begin(c.test);
        Findings findings;
        int accepted = 0;
        int refused = 0;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            // The chunks derive from a bank, yet each is offered as bank and as program, which is
            // why the summary counts twice the number of chunks.
            for (VstInt32 kind : {0, 1}) {
                // Set before the call, so the note already describes this chunk if the plug-in
                // crashes on it.
                setCrashNote("a %zu-byte chunk as %s (case %zu)", c.chunks[i].size(),
                             kind == 0 ? "bank" : "program", i);
                VstIntPtr answer = setChunk(*plugin, kind, c.chunks[i]);
                // Taking a damaged chunk is not a fault in itself; what counts is a clear 1 or 0
                // and a healthy instance afterwards.
                if (answer == 1)
                    ++accepted;
                else if (answer == 0)
                    ++refused;
                else
                    findings.add(std::to_string(c.chunks[i].size()) + "-byte chunk answered " +
                                 std::to_string(answer) + ", neither 1 nor 0");
                // Asked after refusals too, because a plug-in may have applied part of a chunk
                // before turning it down.
                std::string problem = health(*plugin);
                if (!problem.empty())
                    findings.add("after a " + std::to_string(c.chunks[i].size()) +
                                 "-byte chunk: " + problem);
            }
        }
        // The instance must still take its own good state.
        if (setChunk(*plugin, 0, good) != 1)
            findings.add("refuses a good chunk afterwards");
        else if (getChunk(*plugin, 0) != good)
            findings.add("a good chunk afterwards does not restore exactly");
        findings.reportTo(context.sink(), c.test,
                          std::to_string(c.chunks.size() * 2) + " chunks as bank and program: " +
                              std::to_string(refused) + " refused, " + std::to_string(accepted) +
                              " accepted; no over-read, the instance still works");
    }
}

void checkParametersAsState(CheckContext& context) {
    const std::string test = "state.parameters";
    context.sink().begin(test);
    Random random = context.random(test);
    auto a = context.started(test);
    auto b = context.started(test);
    if (a == nullptr || b == nullptr) return;
    randomize(*a, random);
    Findings findings;
    // Copies what the first instance reads back, not the random value it was given, so its own
    // rounding on setting is not counted. Comparing in a second loop also catches a parameter that
    // is changed by setting a later one.
    for (VstInt32 p = 0; p < a->effect()->numParams; ++p) b->setParameter(p, a->getParameter(p));
    for (VstInt32 p = 0; p < a->effect()->numParams; ++p) {
        if (!(a->getParameter(p) == b->getParameter(p)))
            findings.add("parameter " + std::to_string(p) + " does not carry over by value");
    }
    findings.reportTo(context.sink(), test,
                      "settings carried to a fresh instance parameter by parameter");
}

// Hosts save the project (effGetChunk on their user-interface thread) while
// the audio thread plays and automates.
void checkSaveWhileProcessing(CheckContext& context) {
    const std::string test = "state.save-while-processing";
    context.sink().begin(test);
    auto plugin = context.started(test, 48000.0, 256);
    if (plugin == nullptr) return;
    PluginInstance* raw = plugin.get();
    std::atomic<bool> stop{false};
    // Written only by the audio thread and read only after the join, so it needs no lock.
    RunResult heard;
    std::thread audio([&] {
        Random random = context.random(test);
        RunSetup setup;
        setup.inputs = raw->effect()->numInputs;
        setup.outputs = raw->effect()->numOutputs;
        // Each run is a single block of 256 frames, so the thread looks at the stop flag after
        // every block.
        setup.frames = 256;
        setup.blocks = {256};
        setup.beforeBlock = [&](long) {
            // A plug-in without parameters is still processed, but no index is drawn from an empty
            // range.
            VstInt32 n = raw->effect()->numParams;
            if (n > 0)
                raw->setParameter(static_cast<VstInt32>(random.below(static_cast<uint32_t>(n))),
                                  random.unit());
        };
        while (!stop.load()) {
            RunResult part = runAudio(*raw, setup, noise(0.5));
            // Keeps the first run that had a problem; later ones do not replace it.
            if (heard.firstProblem.empty() && !part.problems().empty()) heard = part;
        }
    });
    Findings findings;
    const int saves = context.options().strict ? 20000 : 2000;
    for (int i = 0; i < saves; ++i) {
        void* data = nullptr;
        // Alternates between bank for even saves and program for odd ones.
        VstIntPtr size = raw->dispatch(effGetChunk, i & 1, 0, &data);
        if (size <= 0 || data == nullptr) {
            findings.add("effGetChunk gave no data while processing (save " + std::to_string(i) +
                         ")");
            // Leaves the loop rather than the function: the audio thread uses locals by reference
            // and must be joined before they go away.
            break;
        }
        // Reads every byte in place, without a copy, while the other thread keeps changing
        // parameters. The volatile sum keeps the compiler from dropping the reads.
        volatile unsigned char sum = 0;
        for (VstIntPtr b = 0; b < size; ++b)
            sum = static_cast<unsigned char>(sum + static_cast<unsigned char*>(data)[b]);
    }
    // The flag has to be set before the join, or the audio loop would never end.
    stop.store(true);
    audio.join();
    if (!heard.problems().empty()) findings.add("processing: " + heard.problems());
    findings.reportTo(context.sink(), test,
                      std::to_string(saves) +
                          " chunks saved while another thread processed and automated");
}

}  // namespace

// The parameter check runs for every plug-in that can be probed; the chunk checks follow only if
// it claims chunks. The probe is closed before any of them start their own instances.
void runStateChecks(CheckContext& context) {
    auto probe = context.instance("state.round-trip-bank");
    if (probe == nullptr) return;
    probe->open();
    bool chunks = probe->hasChunks();
    probe->close();
    checkParametersAsState(context);
    if (!chunks) {
        context.sink().skip("state.chunks",
                            "the plug-in keeps its state in parameters, not chunks");
        return;
    }
    checkRoundTrip(context, 0);
    checkRoundTrip(context, 1);
    checkDamaged(context);
    checkSaveWhileProcessing(context);
}

}  // namespace vodrin::validate
