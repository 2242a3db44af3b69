// SPDX-License-Identifier: ISC
#include "PluginInstance.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "HostError.h"
#include "Progress.h"
#include "VstNames.h"

namespace vodrin::host {

namespace {

// Generous room for texts: plug-ins often write past the documented limits.
constexpr size_t kTextBuffer = 256;

// Both ends are included. Callers pass numParams() - 1 as the upper end, so with no parameters, or
// after close(), the range is 0..-1 and every index is refused.
bool inRange(VstInt32 value, VstInt32 low, VstInt32 high) {
    return value >= low && value <= high;
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Nine digits at most, so the largest text, 999999999, fits a 32-bit long and std::stol cannot
// throw for range. A sign or a space makes the text a non-number.
bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Taking the array by reference lets N be deduced; a plain pointer would not compile.
template <size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

}  // namespace

// Keeping the shared pointer holds the library object for as long as this instance lives, since
// the effect's code comes from it.
PluginInstance::PluginInstance(std::shared_ptr<const PluginLibrary> library, HostPolicy policy)
    : library_(std::move(library)), host_(std::move(policy)) {
    if (!library_ || !library_->entry()) throw HostError("no plug-in library to instantiate");
    instantiate(library_->entry(), "plug-in " + library_->path());
}

// library_ stays empty here, so the caller must keep the code behind `entry` loaded until this
// object is gone.
PluginInstance::PluginInstance(VstPluginMainProc entry, HostPolicy policy)
    : host_(std::move(policy)) {
    if (!entry) throw HostError("no entry point to instantiate");
    instantiate(entry, "plug-in");
}

// Runs the entry point, checks the record and leaves effect_ set only for a record with the right
// magic and a dispatcher. It is called from constructors, so a throw here means the destructor
// will not run and any clean-up must happen before the throw.
void PluginInstance::instantiate(VstPluginMainProc entry, const std::string& where) {
    AEffect* effect = nullptr;
    {
        // The inner block ends the scope as soon as the entry point returns; later callbacks are
        // found through the registered record instead.
        PendingContextScope scope(&host_);
        effect = entry(vodrinHostCallback);
    }
    markProgress();
    if (!effect) throw HostError(where + ": the entry point returned no effect");
    if (effect->magic != kEffectMagic)
        throw HostError(where + ": wrong magic " + hexWord(effect->magic) + " (expected 'VstP')");
    if (!effect->dispatcher) throw HostError(where + ": the effect has no dispatcher");
    // Registered before anything is dispatched, so that callbacks made during later calls,
    // including the effClose of the failure path below, can reach host_.
    registerEffect(effect, &host_);
    effect_ = effect;

    std::string nonsense;
    // Zero is a valid count for each of these. The checks form one chain, so the message names the
    // first implausible group while the exception carries all four counts.
    if (!inRange(effect->numInputs, 0, kMaxPluginChannels) ||
        !inRange(effect->numOutputs, 0, kMaxPluginChannels))
        nonsense = "impossible channel counts " + std::to_string(effect->numInputs) + " in, " +
                   std::to_string(effect->numOutputs) + " out";
    else if (!inRange(effect->numParams, 0, kMaxPluginParams))
        nonsense = "impossible parameter count " + std::to_string(effect->numParams);
    else if (!inRange(effect->numPrograms, 0, kMaxPluginPrograms))
        nonsense = "impossible program count " + std::to_string(effect->numPrograms);
    if (!nonsense.empty()) {
        // Built before close(), because the counts are read from a record that effClose may
        // delete.
        const ImplausibleRecord failure(where + ": " + nonsense, effect->numInputs,
                                        effect->numOutputs, effect->numParams, effect->numPrograms);
        close();  // the record is valid enough to be closed; the object must not leak
        throw failure;
    }
}

std::unique_ptr<PluginInstance> PluginInstance::load(const std::string& path) {
    return std::make_unique<PluginInstance>(PluginLibrary::open(path));
}

// Catches HostError and so ImplausibleRecord too, of which only the text survives. Other
// exceptions, such as std::bad_alloc, pass through. On success `error` is left untouched.
std::unique_ptr<PluginInstance> PluginInstance::create(std::shared_ptr<const PluginLibrary> library,
                                                       const HostPolicy& policy,
                                                       std::string& error) {
    try {
        return std::make_unique<PluginInstance>(std::move(library), policy);
    } catch (const HostError& failure) {
        error = failure.what();
        return nullptr;
    }
}

PluginInstance::~PluginInstance() {
    close();
}

// The single way to the dispatcher. A closed instance answers 0, which callers cannot tell from a
// plug-in that answered 0.
VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    if (!effect_) return 0;
    const VstIntPtr answer = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    markProgress();
    return answer;
}

// effOpen goes out once; further calls do nothing. prepare() does not call this, start() does.
void PluginInstance::open() {
    if (opened_ || !effect_) return;
    dispatch(effOpen);
    opened_ = true;
}

void PluginInstance::prepare(double sampleRate, VstInt32 blockSize) {
    // Written as a negated comparison so that a NaN rate is refused as well. The check comes
    // before any change, so a refused call leaves a running plug-in running.
    if (!(sampleRate > 0.0) || blockSize <= 0)
        throw HostError("invalid processing set-up: rate " + std::to_string(sampleRate) +
                        ", block " + std::to_string(blockSize));
    // Suspending here clears resumed_, so configure() does not resume by itself and the resume()
    // below is the only one.
    if (resumed_) suspend();
    configure(sampleRate, blockSize);
    resume();
}

// Rate and block size are changed only while the plug-in is suspended, and the running state found
// on entry is restored afterwards. The values are not checked here as they are in prepare().
void PluginInstance::configure(double sampleRate, VstInt32 blockSize) {
    const bool wasResumed = resumed_;
    if (wasResumed) suspend();
    // The host's answers change first, so a plug-in that asks for the rate or block size while
    // handling the next two opcodes gets the new values.
    host_.setProcessing(sampleRate, blockSize);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(effSetBlockSize, 0, blockSize);
    if (wasResumed) resume();
}

void PluginInstance::start(double sampleRate, VstInt32 blockSize) {
    open();
    configure(sampleRate, blockSize);
    resume();
}

// Mains on comes before start of processing; suspend() sends the opposite pair in reverse order.
void PluginInstance::resume() {
    if (!effect_) return;
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed_ = true;
}

void PluginInstance::suspend() {
    if (!effect_) return;
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    resumed_ = false;
}

// Returns the plug-in's answer to effClose, or 0 when already closed, so the destructor may call
// it again after an explicit close.
VstIntPtr PluginInstance::close() {
    if (!effect_) return 0;
    if (resumed_) suspend();
    AEffect* effect = effect_;
    // effect_ must still be set here, or dispatch() would return without sending effClose. The
    // record stays registered until afterwards, so callbacks made while closing are still answered
    // by host_.
    const VstIntPtr answer = dispatch(effClose);  // the plug-in deletes its object and record here
    unregisterEffect(effect);
    effect_ = nullptr;
    opened_ = false;
    return answer;
}

// The zeroed buffer turns an ignored opcode into an empty string, and the forced last byte limits
// a text to 255 characters. The plug-in's return value is not consulted.
std::string PluginInstance::readText(VstInt32 opcode, VstInt32 index) {
    char text[kTextBuffer] = {};
    dispatch(opcode, index, 0, text);
    text[kTextBuffer - 1] = '\0';
    return std::string(text);
}

std::string PluginInstance::effectName() {
    return readText(effGetEffectName, 0);
}
std::string PluginInstance::vendorString() {
    return readText(effGetVendorString, 0);
}
std::string PluginInstance::productString() {
    return readText(effGetProductString, 0);
}
std::string PluginInstance::programName() {
    return readText(effGetProgramName, 0);
}
VstInt32 PluginInstance::vendorVersion() {
    return static_cast<VstInt32>(dispatch(effGetVendorVersion));
}
VstInt32 PluginInstance::category() {
    return static_cast<VstInt32>(dispatch(effGetPlugCategory));
}
VstInt32 PluginInstance::vstVersion() {
    return static_cast<VstInt32>(dispatch(effGetVstVersion));
}
VstInt32 PluginInstance::tailSize() {
    return static_cast<VstInt32>(dispatch(effGetTailSize));
}

// Reduces the answer to its sign: 2 becomes 1, -5 becomes -1. The text is copied because the
// dispatcher takes a pointer to writable memory.
VstInt32 PluginInstance::canDo(const std::string& what) {
    std::vector<char> text(what.begin(), what.end());
    text.push_back('\0');
    const VstIntPtr answer = dispatch(effCanDo, 0, 0, text.data());
    return answer > 0 ? 1 : answer < 0 ? -1 : 0;
}

VstInt32 PluginInstance::uniqueId() const {
    return effect_ ? effect_->uniqueID : 0;
}
VstInt32 PluginInstance::version() const {
    return effect_ ? effect_->version : 0;
}
VstInt32 PluginInstance::flags() const {
    return effect_ ? effect_->flags : 0;
}
VstInt32 PluginInstance::numInputs() const {
    return effect_ ? effect_->numInputs : 0;
}
VstInt32 PluginInstance::numOutputs() const {
    return effect_ ? effect_->numOutputs : 0;
}
VstInt32 PluginInstance::numParams() const {
    return effect_ ? effect_->numParams : 0;
}
VstInt32 PluginInstance::numPrograms() const {
    return effect_ ? effect_->numPrograms : 0;
}
VstInt32 PluginInstance::initialDelay() const {
    return effect_ ? effect_->initialDelay : 0;
}

// Needs both the flag and the function pointer, since a plug-in may set one without the other.
bool PluginInstance::hasDouble() const {
    return effect_ && hasFlag(effFlagsCanDoubleReplacing) && effect_->processDoubleReplacing;
}

// The record is looked at first; the category is asked of the plug-in only when the flag and the
// input count do not settle it.
bool PluginInstance::isGenerator() {
    if (!effect_) return false;
    if (hasFlag(effFlagsIsSynth) || effect_->numInputs == 0) return true;
    const VstInt32 kind = category();
    return kind == kPlugCategSynth || kind == kPlugCategGenerator;
}

std::string PluginInstance::parameterName(VstInt32 index) {
    return inRange(index, 0, numParams() - 1) ? readText(effGetParamName, index) : std::string();
}

std::string PluginInstance::parameterLabel(VstInt32 index) {
    return inRange(index, 0, numParams() - 1) ? readText(effGetParamLabel, index) : std::string();
}

std::string PluginInstance::parameterDisplay(VstInt32 index) {
    return inRange(index, 0, numParams() - 1) ? readText(effGetParamDisplay, index) : std::string();
}

bool PluginInstance::canBeAutomated(VstInt32 index) {
    return inRange(index, 0, numParams() - 1) && dispatch(effCanBeAutomated, index) != 0;
}

// False for a bad index or a plug-in that answers 0, and `out` is then unchanged.
bool PluginInstance::parameterProperties(VstInt32 index, VstParameterProperties& out) {
    if (!inRange(index, 0, numParams() - 1)) return false;
    // Room beyond the record for plug-ins that write past it.
    union {
        VstParameterProperties properties;
        char bytes[4 * sizeof(VstParameterProperties)];
    } buffer;
    // Fields the plug-in leaves alone read as zero.
    std::memset(&buffer, 0, sizeof buffer);
    if (dispatch(effGetParameterProperties, index, 0, &buffer.properties) == 0) return false;
    out = buffer.properties;
    // The labels are fixed arrays that the plug-in may have filled to the last byte.
    terminate(out.label);
    terminate(out.shortLabel);
    terminate(out.categoryLabel);
    return true;
}

// An index out of range does not throw: it gives empty texts, value 0 and false flags, with the
// index as passed.
ParameterInfo PluginInstance::parameterInfo(VstInt32 index) {
    ParameterInfo info;
    info.index = index;
    info.name = parameterName(index);
    info.label = parameterLabel(index);
    info.display = parameterDisplay(index);
    info.value = getParameter(index);
    info.automatable = canBeAutomated(index);
    info.hasProperties = parameterProperties(index, info.properties);
    return info;
}

float PluginInstance::getParameter(VstInt32 index) {
    if (!effect_ || !effect_->getParameter || !inRange(index, 0, numParams() - 1)) return 0.0f;
    const float value = effect_->getParameter(effect_, index);
    markProgress();
    return value;
}

// The value is passed on as given, without clamping to 0..1; a bad index is ignored.
void PluginInstance::setParameter(VstInt32 index, float value) {
    if (!effect_ || !effect_->setParameter || !inRange(index, 0, numParams() - 1)) return;
    effect_->setParameter(effect_, index, value);
    markProgress();
}

// Sends the index on even when it lies outside numParams(), unlike getParameter(); the caller
// answers for what it passes.
float PluginInstance::uncheckedGetParameter(VstInt32 index) {
    if (!effect_ || !effect_->getParameter) return 0.0f;
    const float value = effect_->getParameter(effect_, index);
    markProgress();
    return value;
}

void PluginInstance::uncheckedSetParameter(VstInt32 index, float value) {
    if (!effect_ || !effect_->setParameter) return;
    effect_->setParameter(effect_, index, value);
    markProgress();
}

// Goes from strictest to loosest match: exact name, name without case, full label, then number. A
// parameter named "3" therefore wins over index 3, and among duplicates the lowest index wins.
// Returns -1 when nothing matches.
VstInt32 PluginInstance::findParameter(const std::string& nameOrIndex) {
    const VstInt32 count = numParams();
    for (VstInt32 i = 0; i < count; ++i)
        if (parameterName(i) == nameOrIndex) return i;
    // Names are often cased differently in a shell, or cut to fit eight
    // characters while the properties carry the full label; accept those too.
    const std::string wanted = lower(nameOrIndex);
    for (VstInt32 i = 0; i < count; ++i)
        if (lower(parameterName(i)) == wanted) return i;
    VstParameterProperties properties{};
    for (VstInt32 i = 0; i < count; ++i)
        if (parameterProperties(i, properties) && !wanted.empty() &&
            lower(properties.label) == wanted)
            return i;
    if (isDecimal(nameOrIndex)) {
        const long index = std::stol(nameOrIndex);
        // With 12 parameters "11" is accepted and "12" falls through to -1.
        if (index < count) return static_cast<VstInt32>(index);
    }
    return -1;
}

// Index 1 asks for the current program's chunk, 0 for the whole bank.
std::vector<uint8_t> PluginInstance::getChunk(bool program) {
    if (!hasFlag(effFlagsProgramChunks))
        throw HostError("the plug-in does not keep its state as a chunk");
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    if (size < 0 || static_cast<size_t>(size) > kMaxChunkBytes)
        throw HostError("the plug-in answered an impossible chunk size " + std::to_string(size));
    // Tested before the pointer, so size 0 with a null pointer counts as empty state and not as an
    // error.
    if (size == 0) return {};
    if (!data) throw HostError("the plug-in answered a chunk size but no chunk");
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied at once, because the memory belongs to the plug-in.
    return std::vector<uint8_t>(bytes, bytes + size);
}

bool PluginInstance::setChunk(const std::vector<uint8_t>& data, bool program) {
    if (data.size() > kMaxChunkBytes) return false;
    // A private copy: the plug-in gets a writable buffer that outlives the call.
    std::vector<uint8_t> copy(data);
    copy.push_back(0);  // never hand out a null pointer, even for an empty chunk
    // The size sent is that of `data`, so the extra byte is not counted and an empty chunk arrives
    // as size 0 with a valid pointer.
    return dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(data.size()),
                    copy.data()) != 0;
}

// True means the request was not refused here; the plug-in's own answer is not read.
bool PluginInstance::setProcessPrecision(bool doublePrecision) {
    if (doublePrecision &&
        (!hasFlag(effFlagsCanDoubleReplacing) || !effect_->processDoubleReplacing))
        return false;
    dispatch(effSetProcessPrecision, 0,
             doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
    return true;
}

// Tells the plug-in only about changes. From a negative announcedPrecision_, asking for single
// just records it; asking for double then suspends, sends the opcode and resumes, and asking for
// double again does nothing.
void PluginInstance::announcePrecision(bool doublePrecision) {
    const int wanted = doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32;
    if (wanted == announcedPrecision_) return;
    if (announcedPrecision_ < 0 && !doublePrecision) {  // every plug-in's starting point
        announcedPrecision_ = wanted;
        return;
    }
    const bool wasResumed = resumed_;
    if (wasResumed) suspend();
    dispatch(effSetProcessPrecision, 0, wanted);
    announcedPrecision_ = wanted;
    if (wasResumed) resume();
}

namespace {

// Keeps the plug-in from reading or writing beyond the buffers or getting more frames than it was
// told to expect: with a block size of 1024, 1024 frames pass and 1025 throw. Zero frames and
// surplus channels are accepted.
template <typename Sample>
void checkBuffers(const PluginInstance& plugin, const ChannelBuffers<Sample>& in,
                  const ChannelBuffers<Sample>& out, VstInt32 frames, VstInt32 blockSize) {
    if (frames < 0 || frames > in.frames() || frames > out.frames())
        throw HostError("block of " + std::to_string(frames) + " frames does not fit the buffers");
    if (frames > blockSize)
        throw HostError("block of " + std::to_string(frames) + " frames exceeds the block size " +
                        std::to_string(blockSize) + " given to the plug-in");
    if (in.channels() < plugin.numInputs() || out.channels() < plugin.numOutputs())
        throw HostError("buffers have fewer channels than the plug-in");
}

}  // namespace

// Prefers the replacing call, which overwrites the outputs, and falls back to the accumulating
// one. Only the first `frames` samples are cleared for the latter, as no others are added to.
void PluginInstance::processFloat(ChannelBuffers<float>& in, ChannelBuffers<float>& out,
                                  VstInt32 frames) {
    if (!effect_) throw HostError("the plug-in is closed");
    checkBuffers(*this, in, out, frames, host_.blockSize());
    if (effect_->processReplacing) {
        effect_->processReplacing(effect_, in.pointers(), out.pointers(), frames);
    } else if (effect_->process) {
        // The old accumulating call adds into the outputs.
        for (int c = 0; c < out.channels(); ++c)
            std::fill(out.channel(c), out.channel(c) + frames, 0.0f);
        effect_->process(effect_, in.pointers(), out.pointers(), frames);
    } else {
        throw HostError("the plug-in has no single-precision processing");
    }
    markProgress();
}

// Has no fallback, and sends no precision opcode itself: the caller switches the plug-in to double
// beforehand.
void PluginInstance::processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                                   VstInt32 frames) {
    if (!effect_) throw HostError("the plug-in is closed");
    checkBuffers(*this, in, out, frames, host_.blockSize());
    if (!effect_->processDoubleReplacing || !hasFlag(effFlagsCanDoubleReplacing))
        throw HostError("the plug-in has no double-precision processing");
    effect_->processDoubleReplacing(effect_, in.pointers(), out.pointers(), frames);
    markProgress();
}

}  // namespace vodrin::host
