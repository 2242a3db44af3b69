// SPDX-License-Identifier: ISC
// A tiny VST 2.4 plug-in for the validator's tests: a gain with an invert
// switch that does everything right, unless built with one deliberate fault
// (FAKE_FAULT names it) that one of the validator's checks must catch.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "VstAbi.h"

#ifdef FAKE_HAS_X11
#include <X11/Xlib.h>
#endif

namespace {

enum class Fault {
    NoFault,
    NameOverrun,             // effect name written past its 33 bytes
    DisplayUnterminated,     // a parameter display with no terminator in 9 bytes
    NanOutput,               // NaN now and then in the output
    CrashOnVendor,           // effGetVendorString crashes
    HangOnProduct,           // effGetProductString never returns
    AllocInProcess,          // heap calls in processReplacing
    LockInProcess,           // a mutex taken in processReplacing
    UnwrittenOutput,         // the second half of each block left as it was
    RefusesLongBlocks,       // a block longer than the announced size is left as it was
    WritePastBlock,          // one sample written past the block
    DenormalTail,            // subnormal samples as the input goes silent
    WrongLatency,            // reports 10 samples but delays none
    BlockDependent,          // the first sample of every block is dropped
    InPlaceBroken,           // reads inputs it has already overwritten
    ChunkOverread,           // effSetChunk reads one byte past the data
    SharedState,             // every instance shares one gain
    FlooringSwitch,          // the switch reads back floor(value), not its nearest step
    DoubleFlagNoProc,        // claims double precision without the function
    CrashOnEditOpen,         // effEditOpen crashes
    EditorNoWindow,          // effEditOpen answers yes but makes no window
    AutomateBadIndex,        // tells the host of a change to a parameter it does not have
    CrashOnBypass,           // effSetBypass(1) crashes
    HugeChannelCount,        // claims 100000 inputs
    NotNeutral,              // halves the signal and has no bypass: latency cannot be measured
    BypassNeutral,           // halves the signal, but passes it unchanged in soft bypass
    Generator,               // a synth that plays noise whatever comes in
    RandomOutput,            // adds noise seeded differently in every instance
    SlowEditor,              // every effEditOpen takes 15 ms, as slow editors do
    CrashOnConcurrentChunk,  // crashes when effSetChunk runs while it processes
    TornByConcurrentChunk,   // a chunk restored while it processes leaves a broken parameter
    OneWriterOnly,           // a gain set while another thread sets one never reaches the sound
};

constexpr Fault kFault = Fault::FAKE_FAULT;

// Parameters are atomics: hosts set them from one thread while another processes.
std::atomic<float> gSharedGain{0.5f};
pthread_mutex_t gMutex = PTHREAD_MUTEX_INITIALIZER;

struct Fake {
    AEffect effect{};
    audioMasterCallback host = nullptr;
    // parameter 0: output = input * 2 * gain
    std::atomic<float> gain{kFault == Fault::NotNeutral || kFault == Fault::BypassNeutral ? 0.25f
                                                                                          : 0.5f};
    std::atomic<bool> bypassed{false};
    uint32_t noiseState = 1;
    std::atomic<float> invert{0.0f};  // parameter 1: a switch, 0 or 1
    std::atomic<bool> processing{false};
    std::atomic<bool> restoring{false};
    std::atomic<bool> torn{false};
    // OneWriterOnly: the gain the sound uses, and the writers in setParameter.
    std::atomic<float> soundGain{0.5f};
    std::atomic<int> writers{0};
    double last[8] = {};  // previous input sample per channel (in-place fault)
    float chunk[2] = {};
    int channels = 2;
    double sampleRate = 44100.0;
    int blockSize = 1024;
    ERect rect{0, 0, 120, 200};
#ifdef FAKE_HAS_X11
    Display* display = nullptr;
    Window window = 0;
#endif

    std::atomic<float>& gainRef() {
        return kFault == Fault::SharedState ? gSharedGain : gain;
    }
};

Fake* self(AEffect* effect) {
    return static_cast<Fake*>(effect->object);
}

constexpr bool kHasEditor =
#ifdef FAKE_HAS_X11
    true;
#else
    kFault == Fault::CrashOnEditOpen || kFault == Fault::EditorNoWindow;
#endif

// The editor: a child window of the host's parent on a connection of its own.
VstIntPtr openEditor(Fake* fake, void* parent) {
    if (kFault == Fault::CrashOnEditOpen) raise(SIGSEGV);
    if (kFault == Fault::EditorNoWindow) return 1;
    if (kFault == Fault::SlowEditor) {
        timespec pause{0, 15 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
#ifdef FAKE_HAS_X11
    if (fake->display != nullptr) return 1;
    fake->display = XOpenDisplay(nullptr);
    if (fake->display == nullptr) return 0;
    fake->window =
        XCreateSimpleWindow(fake->display, static_cast<Window>(reinterpret_cast<uintptr_t>(parent)),
                            0, 0, 200, 120, 0, 0, 0);
    XMapWindow(fake->display, fake->window);
    XFlush(fake->display);
    return 1;
#else
    (void)fake;
    (void)parent;
    return 0;
#endif
}

void closeEditor(Fake* fake) {
#ifdef FAKE_HAS_X11
    if (fake->display == nullptr) return;
    XDestroyWindow(fake->display, fake->window);
    XCloseDisplay(fake->display);
    fake->display = nullptr;
    fake->window = 0;
#else
    (void)fake;
#endif
}

void idleEditor(Fake* fake) {
#ifdef FAKE_HAS_X11
    while (fake->display != nullptr && XPending(fake->display) > 0) {
        XEvent event;
        XNextEvent(fake->display, &event);
    }
#else
    (void)fake;
#endif
}

void copyText(void* ptr, const char* text, size_t limit) {
    std::snprintf(static_cast<char*>(ptr), limit + 1, "%s", text);
}

float stepSwitch(float value) {
    if (kFault == Fault::FlooringSwitch) return value >= 1.0f ? 1.0f : 0.0f;
    return value >= 0.5f ? 1.0f : 0.0f;
}

template <typename T>
void processBlock(AEffect* effect, T** inputs, T** outputs, VstInt32 frames) {
    Fake* fake = self(effect);
    if (frames <= 0) return;
    if (kFault == Fault::CrashOnConcurrentChunk && fake->restoring) raise(SIGSEGV);
    if (kFault == Fault::RefusesLongBlocks && frames > fake->blockSize) return;
    fake->processing = true;
    const float gain =
        kFault == Fault::OneWriterOnly ? fake->soundGain.load() : fake->gainRef().load();
    double factor = 2.0 * gain * (fake->invert >= 0.5f ? -1.0 : 1.0);
    if (fake->bypassed) factor = 1.0;
    if (kFault == Fault::AllocInProcess) {
        void* volatile scratch = std::malloc(static_cast<size_t>(frames) * sizeof(T));
        std::free(scratch);
    }
    if (kFault == Fault::LockInProcess) {
        pthread_mutex_lock(&gMutex);
        pthread_mutex_unlock(&gMutex);
    }
    VstInt32 written = kFault == Fault::UnwrittenOutput ? (frames + 1) / 2 : frames;
    for (int c = 0; c < fake->channels; ++c) {
        const T* in = inputs[c];
        T* out = outputs[c];
        for (VstInt32 i = 0; i < written; ++i) {
            double x = static_cast<double>(in[i]);
            double y = factor * x;
            if (kFault == Fault::InPlaceBroken) {
                double previous = i == 0 ? fake->last[c] : static_cast<double>(in[i - 1]);
                y = factor * 0.5 * (x + previous);
                fake->last[c] = x;
            }
            if (kFault == Fault::NanOutput && i == 100) y = std::nan("");
            if (kFault == Fault::DenormalTail && x == 0.0) y = 1e-41;
            if (kFault == Fault::BlockDependent && i == 0) y = 0.0;
            if (kFault == Fault::Generator || kFault == Fault::RandomOutput) {
                fake->noiseState = fake->noiseState * 1664525u + 1013904223u;
                y += 0.25 * (static_cast<double>(fake->noiseState >> 8) / 16777216.0 - 0.5);
            }
            out[i] = static_cast<T>(y);
        }
        if (kFault == Fault::WritePastBlock) out[frames] = static_cast<T>(0.0);
    }
    fake->processing = false;
}

void processFloat(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
    processBlock(effect, inputs, outputs, frames);
}

void processDouble(AEffect* effect, double** inputs, double** outputs, VstInt32 frames) {
    processBlock(effect, inputs, outputs, frames);
}

void setParameter(AEffect* effect, VstInt32 index, float value) {
    Fake* fake = self(effect);
    if (!(value >= 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    if (kFault == Fault::AutomateBadIndex && fake->host != nullptr)
        fake->host(effect, audioMasterAutomate, 99, 0, nullptr, value);
    if (index == 0 && kFault == Fault::OneWriterOnly) {
        // Hands the value to the sound as if no other thread could be
        // setting one: the first writer's hand-over, which takes a while,
        // wins over a second writer's newer value.
        const bool alone = fake->writers.fetch_add(1) == 0;
        fake->gain = value;
        if (alone) {
            timespec start{}, now{};
            clock_gettime(CLOCK_MONOTONIC, &start);
            do {
                clock_gettime(CLOCK_MONOTONIC, &now);
            } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) <
                     50000L);
            fake->soundGain = value;
        }
        fake->writers.fetch_sub(1);
    } else if (index == 0) {
        fake->gainRef() = value;
    }
    if (index == 1) fake->invert = stepSwitch(value);
}

float getParameter(AEffect* effect, VstInt32 index) {
    Fake* fake = self(effect);
    if (kFault == Fault::TornByConcurrentChunk && fake->torn) return std::nanf("");
    if (index == 0) return fake->gainRef();
    if (index == 1) return fake->invert;
    return 0.0f;
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float opt) {
    Fake* fake = self(effect);
    switch (opcode) {
    case effClose:
        closeEditor(fake);
        delete fake;
        return 1;
    case effEditGetRect:
        if (!kHasEditor) return 0;
        *static_cast<ERect**>(ptr) = &fake->rect;
        return 1;
    case effEditOpen:
        return kHasEditor ? openEditor(fake, ptr) : 0;
    case effEditClose:
        closeEditor(fake);
        return 1;
    case effEditIdle:
        idleEditor(fake);
        return 0;
    case effGetParamName:
        if (index == 0 || index == 1) copyText(ptr, index == 0 ? "Gain" : "Invert", 8);
        return 0;
    case effGetParamLabel:
        if (index == 0 || index == 1) copyText(ptr, index == 0 ? "x" : "", 8);
        return 0;
    case effGetParamDisplay:
        if (index == 0) {
            if (kFault == Fault::DisplayUnterminated) {
                std::memcpy(ptr, "123456789", 9);
                return 0;
            }
            std::snprintf(static_cast<char*>(ptr), 9, "%.3f", 2.0 * fake->gainRef());
        } else if (index == 1) {
            copyText(ptr, fake->invert >= 0.5f ? "on" : "off", 8);
        }
        return 0;
    case effGetProgramName:
    case effGetProgramNameIndexed:
        if (opcode == effGetProgramNameIndexed && index != 0) return 0;
        copyText(ptr, "Default", 24);
        return 1;
    case effSetSampleRate:
        fake->sampleRate = opt;
        return 0;
    case effSetBlockSize:
        fake->blockSize = static_cast<int>(value);
        return 0;
    case effGetChunk:
        fake->chunk[0] = fake->gainRef();
        fake->chunk[1] = fake->invert;
        *static_cast<void**>(ptr) = fake->chunk;
        return sizeof fake->chunk;
    case effSetChunk: {
        const unsigned char* bytes = static_cast<const unsigned char*>(ptr);
        if (kFault == Fault::ChunkOverread) {
            volatile unsigned char past = bytes[value];
            (void)past;
        }
        if (value != static_cast<VstIntPtr>(sizeof fake->chunk)) return 0;
        if (kFault == Fault::CrashOnConcurrentChunk || kFault == Fault::TornByConcurrentChunk) {
            // A restore that takes a while, so that a block falls into it.
            fake->restoring = true;
            timespec pause{0, 200 * 1000};
            nanosleep(&pause, nullptr);
            if (kFault == Fault::TornByConcurrentChunk && fake->processing) fake->torn = true;
            fake->restoring = false;
        }
        float values[2];
        std::memcpy(values, bytes, sizeof values);
        if (!(values[0] >= 0.0f && values[0] <= 1.0f) || !(values[1] == 0.0f || values[1] == 1.0f))
            return 0;
        fake->gainRef() = values[0];
        fake->soundGain = values[0];
        fake->invert = values[1];
        return 1;
    }
    case effCanBeAutomated:
        return index == 0 || index == 1;
    case effGetParameterProperties: {
        if (index != 0 && index != 1) return 0;
        VstParameterProperties* props = static_cast<VstParameterProperties*>(ptr);
        std::memset(props, 0, sizeof *props);
        copyText(props->label, index == 0 ? "Gain" : "Invert", 63);
        copyText(props->shortLabel, index == 0 ? "Gain" : "Inv", 7);
        if (index == 1) props->flags = kVstParameterIsSwitch;
        return 1;
    }
    case effSetSpeakerArrangement: {
        const VstSpeakerArrangement* in = reinterpret_cast<const VstSpeakerArrangement*>(value);
        const VstSpeakerArrangement* out = static_cast<const VstSpeakerArrangement*>(ptr);
        if (in == nullptr || out == nullptr || in->numChannels != out->numChannels) return 0;
        if (in->numChannels < 1 || in->numChannels > 2) return 0;
        fake->channels = in->numChannels;
        return 1;
    }
    case effGetPlugCategory:
        return kFault == Fault::Generator ? kPlugCategSynth : kPlugCategEffect;
    case effSetBypass:
        if (kFault == Fault::CrashOnBypass && value == 1) raise(SIGSEGV);
        if (kFault != Fault::BypassNeutral) return 0;
        fake->bypassed = value != 0;
        return 1;
    case effGetEffectName:
        if (kFault == Fault::NameOverrun) {
            std::memset(ptr, 'N', 40);
            static_cast<char*>(ptr)[40] = 0;
            return 1;
        }
        copyText(ptr, "Fake", 32);
        return 1;
    case effGetVendorString:
        if (kFault == Fault::CrashOnVendor) raise(SIGSEGV);
        copyText(ptr, "vodrin tests", 64);
        return 1;
    case effGetProductString:
        if (kFault == Fault::HangOnProduct) {
            for (;;) pause();
        }
        copyText(ptr, "fake plug-in", 64);
        return 1;
    case effGetVendorVersion:
        return 1;
    case effCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "bypass") == 0 ? -1 : 0;
    case effGetVstVersion:
        return kVstVersion;
    default:
        return 0;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    Fake* fake = new (std::nothrow) Fake();
    if (fake == nullptr) return nullptr;
    fake->host = host;
    // Each instance its own noise: the count of instances made so far seeds it.
    static std::atomic<uint32_t> made{0};
    fake->noiseState = 2654435761u * ++made;
    AEffect& e = fake->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numPrograms = 1;
    e.numParams = 2;
    e.numInputs = kFault == Fault::HugeChannelCount ? 100000 : 2;
    e.numOutputs = 2;
    e.flags = effFlagsCanReplacing | effFlagsProgramChunks | effFlagsCanDoubleReplacing |
              (kHasEditor ? effFlagsHasEditor : 0) |
              (kFault == Fault::Generator ? effFlagsIsSynth : 0);
    e.initialDelay = kFault == Fault::WrongLatency ? 10 : 0;
    e.ioRatio = 1.0f;
    e.object = fake;
    e.uniqueID = vstFourCC('f', 'a', 'k', 'e');
    e.version = 1;
    e.processReplacing = processFloat;
    e.processDoubleReplacing = kFault == Fault::DoubleFlagNoProc ? nullptr : processDouble;
    return &e;
}
