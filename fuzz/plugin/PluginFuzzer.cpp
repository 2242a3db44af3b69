// SPDX-License-Identifier: ISC
// Feeds the plug-in the calls a host could make, chosen and parameterised by
// the fuzzer's bytes: parameter changes at any index, texts into buffers of
// exactly their size, chunks of random bytes, programs, speaker arrangements,
// rate and block-size changes and process calls of any length the buffers
// hold. Every buffer is sized exactly, so AddressSanitizer sees any overrun.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "VstAbi.h"

// Drives one fresh effect per input through a host's life: create, open, set rate and block size,
// resume, then up to 96 random steps, suspend and close. Bytes hands the input out in order, and
// step turns it into a call with its arguments, mostly sent through call to the dispatcher.
// gSampleRate and gBlockSize are shared with the host callback, so what the plug-in asks matches
// what it was told. The resumed flag carries the running state from step to step.
extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

constexpr int kMaxFrames = 512;
constexpr int kMaxOps = 96;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end it answers 0, so a step that begins on the last bytes still completes, with
    // zeros as its remaining arguments.
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // First byte highest: 00 00 01 02 gives 258.
    uint32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
        return value;
    }
    // Divides by 65535, not 65536, so that both ends are reached: FF FF gives exactly 1.0.
    float unit() {
        return static_cast<float>((static_cast<uint32_t>(byte()) << 8) | byte()) / 65535.0f;
    }
    std::vector<unsigned char> block(size_t most) {
        size_t length = byte();
        // With most = 200 a length byte of 200 gives 200 bytes, 201 gives none and 255 gives 54.
        length = length % (most + 1);
        std::vector<unsigned char> out;
        for (size_t i = 0; i < length; ++i) out.push_back(byte());
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

double gSampleRate = 44100.0;
VstInt32 gBlockSize = kMaxFrames;

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetSampleRate:
        // The callback answers an integer; the rates used here are whole numbers, so the cast
        // loses nothing.
        return static_cast<VstIntPtr>(gSampleRate);
    case audioMasterGetBlockSize:
        return gBlockSize;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterIOChanged:
    case audioMasterSizeWindow:
    case audioMasterUpdateDisplay:
        return 1;
    default:
        return 0;
    }
}

VstIntPtr call(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
               void* ptr = nullptr, float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// A text of exactly its limit plus the terminator, on the heap so that ASan
// bounds it.
void askText(AEffect* e, VstInt32 opcode, VstInt32 index, size_t limit) {
    // The fill leaves no terminator in the buffer: the text ends only where the plug-in ends it.
    std::vector<char> text(limit + 1, 'x');
    call(e, opcode, index, 0, text.data());
}

template <typename T>
void processBlock(AEffect* e, Bytes& in) {
    // The larger count serves both sides: an effect with 1 input and 2 outputs gets two pointers
    // in each array.
    const int channels = e->numInputs > e->numOutputs ? e->numInputs : e->numOutputs;
    if (channels <= 0 || channels > 8) return;
    // 0 to 512 frames, independent of gBlockSize, so a call can be empty or longer than the block
    // size last announced.
    const int frames = static_cast<int>(in.word() % (kMaxFrames + 1));
    std::vector<std::vector<T>> inputs(static_cast<size_t>(channels), std::vector<T>(kMaxFrames));
    std::vector<std::vector<T>> outputs(static_cast<size_t>(channels), std::vector<T>(kMaxFrames));
    std::vector<T*> inPointers, outPointers;
    const uint8_t shape = in.byte();
    for (int c = 0; c < channels; ++c) {
        // The square flips every 7 samples: 0 to 6 are -1, 7 to 13 are 1.
        for (int i = 0; i < kMaxFrames; ++i) {
            // Silence, full-scale squares or a ramp: enough to reach every branch.
            T value = shape % 3 == 0   ? T(0)
                      : shape % 3 == 1 ? T(((i / 7) % 2) ? 1 : -1)
                                       : T(i) / T(kMaxFrames);
            inputs[static_cast<size_t>(c)][static_cast<size_t>(i)] = value;
        }
        inPointers.push_back(inputs[static_cast<size_t>(c)].data());
        outPointers.push_back(outputs[static_cast<size_t>(c)].data());
    }
    // Decided at compile time, because the pointer arrays fit only the call of their own sample
    // type.
    if constexpr (sizeof(T) == sizeof(float)) {
        if (e->processReplacing != nullptr)
            e->processReplacing(e, inPointers.data(), outPointers.data(), frames);
    } else {
        if ((e->flags & effFlagsCanDoubleReplacing) != 0 && e->processDoubleReplacing != nullptr)
            e->processDoubleReplacing(e, inPointers.data(), outPointers.data(), frames);
    }
}

void arrangement(AEffect* e, Bytes& in) {
    VstSpeakerArrangement inputs{};
    VstSpeakerArrangement outputs{};
    inputs.numChannels = in.byte() % 9;
    outputs.numChannels = in.byte() % 9;
    // Any count but 1 is labelled stereo, so 0 or 5 channels arrive with a type that does not
    // match them.
    inputs.type = inputs.numChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
    outputs.type = outputs.numChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
    call(e, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), &outputs);
}

void step(AEffect* e, Bytes& in, bool& resumed) {
    // Read before the operation is chosen, so a step takes at least five bytes, whether or not it
    // uses the index.
    const VstInt32 anyIndex = static_cast<VstInt32>(in.word());
    switch (in.byte() % 16) {
    case 0:
        // The remainder keeps its sign, so the index runs from -7 to 7.
        e->setParameter(e, anyIndex % 8, in.unit());
        break;
    case 1:
        e->setParameter(e, anyIndex, in.unit());
        break;
    case 2:
        e->getParameter(e, anyIndex);
        break;
    case 3: {
        static const VstInt32 kTextOps[] = {effGetParamLabel, effGetParamDisplay, effGetParamName};
        // The unsigned cast keeps the table index from going negative. For the parameter, odd
        // words pass unchanged and even ones shrink towards the first indices: 20 becomes 2, -8
        // becomes -2.
        askText(e, kTextOps[static_cast<uint32_t>(anyIndex) % 3],
                anyIndex % 2 ? anyIndex : anyIndex % 6, kVstMaxParamStrLen);
        break;
    }
    case 4: {
        // block grows its vector byte by byte, which can leave spare capacity behind the data; the
        // copy below is allocated from the known length.
        std::vector<unsigned char> chunk = in.block(200);
        // Exactly the chunk's bytes; an empty chunk still passes a valid pointer.
        std::vector<unsigned char> owned(chunk.begin(), chunk.end());
        // Without storage data() may be null.
        if (owned.empty()) owned.reserve(1);
        call(e, effSetChunk, anyIndex & 1, static_cast<VstIntPtr>(chunk.size()), owned.data());
        break;
    }
    case 5: {
        void* data = nullptr;
        VstIntPtr size = call(e, effGetChunk, anyIndex & 1, 0, &data);
        if (size > 0 && data != nullptr) {
            // Touch every byte a host would copy into its project.
            volatile unsigned char sum = 0;
            // The volatile sum keeps the compiler from dropping the reads, so a size larger than
            // the memory behind data shows up.
            for (VstIntPtr i = 0; i < size; ++i)
                sum = static_cast<unsigned char>(sum + static_cast<unsigned char*>(data)[i]);
            (void)sum;
        }
        break;
    }
    case 6:
        processBlock<float>(e, in);
        break;
    case 7:
        processBlock<double>(e, in);
        break;
    case 8:
        call(e, effMainsChanged, 0, resumed ? 0 : 1);
        resumed = !resumed;
        break;
    case 9: {
        static const double kRates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
        // Rate and block size change only while suspended. This goes out even if the effect is
        // already suspended.
        call(e, effMainsChanged, 0, 0);
        // The globals are set before the matching call, so a plug-in that asks the host from
        // inside it gets the new value.
        gSampleRate = kRates[static_cast<uint32_t>(anyIndex) % 7];
        call(e, effSetSampleRate, 0, 0, nullptr, static_cast<float>(gSampleRate));
        // Uses the bits above the lowest eight and stays in 1 to 512: the word 512 gives the rate
        // 22050 and a block size of 3.
        gBlockSize = 1 + static_cast<VstInt32>(static_cast<uint32_t>(anyIndex >> 8) % kMaxFrames);
        call(e, effSetBlockSize, 0, gBlockSize);
        // Returns to the state before the change, so resumed stays true to the plug-in.
        if (resumed) call(e, effMainsChanged, 0, 1);
        break;
    }
    case 10: {
        VstParameterProperties props;
        // A non-zero pattern, so the plug-in cannot rely on a cleared struct.
        std::memset(&props, 0x55, sizeof props);
        call(e, effGetParameterProperties, anyIndex % 2 ? anyIndex : anyIndex % 6, 0, &props);
        break;
    }
    case 11: {
        call(e, effSetProgram, 0, anyIndex);
        call(e, effGetProgram);
        std::vector<unsigned char> name = in.block(40);
        // The random bytes may hold a zero earlier, which shortens the name; this one guarantees
        // an end.
        name.push_back(0);
        call(e, effSetProgramName, 0, 0, name.data());
        askText(e, effGetProgramName, 0, kVstMaxProgNameLen);
        askText(e, effGetProgramNameIndexed, anyIndex % 3, kVstMaxProgNameLen);
        break;
    }
    case 12: {
        std::vector<unsigned char> text = in.block(24);
        text.push_back(0);
        call(e, effCanDo, 0, 0, text.data());
        call(e, effString2Parameter, anyIndex % 6, 0, text.data());
        break;
    }
    case 13:
        call(e, effSetBypass, 0, anyIndex & 1);
        break;
    case 14:
        arrangement(e, in);
        break;
    default:
        askText(e, effGetEffectName, 0, kVstMaxEffectNameLen);
        askText(e, effGetVendorString, 0, kVstMaxVendorStrLen);
        askText(e, effGetProductString, 0, kVstMaxProductStrLen);
        call(e, effCanBeAutomated, anyIndex);
        call(e, effGetPlugCategory);
        call(e, effGetTailSize);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // The process runs many inputs; without this reset an input's result would depend on the one
    // before. It precedes VSTPluginMain, which may already call host.
    gSampleRate = 44100.0;
    gBlockSize = kMaxFrames;
    AEffect* e = VSTPluginMain(host);
    if (e == nullptr) return 0;
    call(e, effOpen);
    call(e, effSetSampleRate, 0, 0, nullptr, static_cast<float>(gSampleRate));
    call(e, effSetBlockSize, 0, gBlockSize);
    call(e, effMainsChanged, 0, 1);
    bool resumed = true;
    for (int op = 0; op < kMaxOps && !in.empty(); ++op) step(e, in, resumed);
    // The plug-in is closed suspended. effClose ends the instance, so e must not be used after it.
    if (resumed) call(e, effMainsChanged, 0, 0);
    call(e, effClose);
    return 0;
}
