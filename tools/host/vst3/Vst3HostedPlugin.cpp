// SPDX-License-Identifier: ISC
#include "Vst3HostedPlugin.h"

#include <cmath>
#include <stdexcept>

#include "HostError.h"
#include "Vst3Text.h"

namespace vodrin::host {

using namespace vst3;
using vodrin::vst3host::Vst3Instance;
using vodrin::vst3host::Vst3Module;

namespace {

// Points reserved for each parameter between two blocks. Every setParameter call adds one; beyond
// the reserved room the queue's vector has to grow.
constexpr size_t kPointsPerQueue = 16;

}  // namespace

Vst3HostedPlugin::Vst3HostedPlugin(const std::string& path) : path_(path) {
    try {
        // Failures from opening the module or making the instance are turned into HostError, the
        // type that the other checks here throw as well.
        vst3_ = std::make_unique<Vst3Instance>(Vst3Module::open(path));
    } catch (const std::exception& e) {
        throw HostError(std::string("cannot load VST3 plug-in ") + e.what());
    }
    if (vst3_->processor() == nullptr)
        throw HostError(path + ": the component has no audio processor");
    // The list is read once. Every index taken by the methods below refers to this copy, and idOf
    // turns it into the plug-in's own id.
    parameters_ = vst3_->parameters();
    // Queues for every parameter up front: values set while processing allocate nothing.
    pending_.reserve(parameters_.size(), kPointsPerQueue);
}

// Closing the editor in the destructor's body lets the view go before any member, the plug-in
// instance included, is destroyed.
Vst3HostedPlugin::~Vst3HostedPlugin() {
    closeEditor();
}

// Finds out by making a view and releasing it again; the view is never attached to a window.
bool Vst3HostedPlugin::hasEditor() {
    if (vst3_->controller() == nullptr) return false;
    IPlugView* view = vst3_->controller()->createView("editor");
    if (view == nullptr) return false;
    view->release();
    return true;
}

// The host's frame answers the run loop the view registers its descriptors
// and timers with; idleEditor() pumps it.
bool Vst3HostedPlugin::openEditor(void* parent, int& width, int& height) {
    // Both sizes stay 0 on every failure. They also stay 0 when the view opens but cannot tell its
    // size, and the answer is then still true.
    width = height = 0;
    closeEditor();
    if (vst3_->controller() == nullptr) return false;
    view_ = vst3_->controller()->createView("editor");
    if (view_ == nullptr) return false;
    if (view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
        closeEditor();
        return false;
    }
    frame_ = std::make_unique<vodrin::vst3host::PlugFrame>();
    // The frame is set before attached() because a view looks for its run loop through the frame,
    // often while it attaches.
    view_->setFrame(frame_.get());
    if (view_->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultOk) {
        // The view never got attached, so it is let go without the removed() call that closeEditor
        // makes.
        view_->setFrame(nullptr);
        view_->release();
        view_ = nullptr;
        return false;
    }
    ViewRect size{};
    if (view_->getSize(&size) == kResultOk) {
        width = size.right - size.left;
        height = size.bottom - size.top;
    }
    return true;
}

void Vst3HostedPlugin::idleEditor() {
    if (frame_ != nullptr) frame_->pump(1);
}

// The order matters: the view is detached and released while the frame still exists, since it may
// unregister its handlers from the frame on the way out. Calling this with no open editor does
// nothing.
void Vst3HostedPlugin::closeEditor() {
    if (view_ != nullptr) {
        view_->removed();
        view_->setFrame(nullptr);
        view_->release();
        view_ = nullptr;
    }
    frame_.reset();
}

std::string Vst3HostedPlugin::identity() {
    // Room for 32 characters and the closing zero.
    char text[33] = {};
    uidToText(vst3_->description().cid, text);
    return text;
}

int Vst3HostedPlugin::latencySamples() {
    const uint32 latency = vst3_->processor()->getLatencySamples();
    // A value too large for int is reported as -1 instead of turning into some other negative
    // number.
    return latency > 0x7fffffffu ? -1 : static_cast<int>(latency);
}

int Vst3HostedPlugin::tailSamples() {
    const uint32 tail = vst3_->processor()->getTailSamples();
    // VST3 marks an endless tail with 0xffffffff, which comes out as -1 here.
    return tail > 0x7fffffffu ? -1 : static_cast<int>(tail);
}

bool Vst3HostedPlugin::supportsDouble() {
    return vst3_->processor()->canProcessSampleSize(kSample64) == kResultTrue;
}

// A refusal leaves the current sample size as it was. Switching to the other size after the first
// block throws, by way of ensureSampleSize.
bool Vst3HostedPlugin::setDoublePrecision(bool doublePrecision) {
    if (doublePrecision && !supportsDouble()) return false;
    ensureSampleSize(doublePrecision ? kSample64 : kSample32);
    return true;
}

bool Vst3HostedPlugin::prepare(double sampleRate, int maxBlockFrames) {
    rate_ = sampleRate;
    maxBlock_ = maxBlockFrames;
    // A new set-up starts the block count again, which makes a change of sample size possible once
    // more.
    blocks_ = 0;
    prepared_ = vst3_->prepare(rate_, maxBlock_, sampleSize_, offline_ ? kOffline : kRealtime);
    return prepared_;
}

void Vst3HostedPlugin::release() {
    vst3_->release();
    prepared_ = false;
}

// The sample size is part of the set-up: a change before the first block
// sets up again, as hosts do.
void Vst3HostedPlugin::ensureSampleSize(int32_t size) {
    if (size == sampleSize_) return;
    if (prepared_ && blocks_ > 0)
        throw HostError("the sample size cannot change after the first block");
    sampleSize_ = size;
    if (prepared_)
        prepared_ = vst3_->prepare(rate_, maxBlock_, sampleSize_, offline_ ? kOffline : kRealtime);
}

template <typename Sample>
void Vst3HostedPlugin::processBlock(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out,
                                    int frames) {
    if (!prepared_) throw HostError("the plug-in is not prepared");
    // The buffers may have more channels or frames than needed, never fewer. A block of 0 frames
    // is accepted.
    if (frames < 0 || frames > maxBlock_ || in.channels() < inputCount() ||
        out.channels() < outputCount() || in.frames() < frames || out.frames() < frames)
        throw HostError("the buffers do not fit the plug-in's channels or the block");
    tresult result;
    if constexpr (sizeof(Sample) == sizeof(float))
        result = vst3_->process(in.pointers(), out.pointers(), frames,
                                pending_.empty() ? nullptr : &pending_);
    else
        result = vst3_->processDouble(in.pointers(), out.pointers(), frames,
                                      pending_.empty() ? nullptr : &pending_);
    // Cleared before the result is checked, so the changes of a failed block are not sent a second
    // time.
    pending_.clear();
    ++blocks_;
    if (result != kResultOk)
        throw HostError("the plug-in's process call failed (" + std::to_string(result) + ")");
}

void Vst3HostedPlugin::process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) {
    ensureSampleSize(kSample32);
    processBlock(in, out, frames);
}

void Vst3HostedPlugin::processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                                     int frames) {
    if (!supportsDouble()) throw HostError("the plug-in has no double-precision processing");
    ensureSampleSize(kSample64);
    processBlock(in, out, frames);
}

// Answers kNoParamId for an index outside the list, which the callers take as "no such parameter".
ParamID Vst3HostedPlugin::idOf(int index) const {
    if (index < 0 || index >= static_cast<int>(parameters_.size())) return kNoParamId;
    return parameters_[static_cast<size_t>(index)].id;
}

HostedParameterInfo Vst3HostedPlugin::parameterInfo(int index) {
    HostedParameterInfo info;
    if (idOf(index) == kNoParamId) return info;
    const ParameterInfo& p = parameters_[static_cast<size_t>(index)];
    info.name = utf16ToUtf8(p.title, 128);
    info.unit = utf16ToUtf8(p.units, 128);
    info.id = std::to_string(p.id);
    info.defaultValue = p.defaultNormalizedValue;
    info.steps = p.stepCount;
    info.automatable = (p.flags & kCanAutomate) != 0;
    info.readOnly = (p.flags & kIsReadOnly) != 0;
    info.bypass = (p.flags & kIsBypass) != 0;
    info.programChange = (p.flags & kIsProgramChange) != 0;
    return info;
}

double Vst3HostedPlugin::parameter(int index) {
    const ParamID id = idOf(index);
    if (id == kNoParamId || vst3_->controller() == nullptr) return 0.0;
    const double value = vst3_->controller()->getParamNormalized(id);
    // A plug-in that answers NaN or infinity is read as 0.
    return std::isfinite(value) ? value : 0.0;
}

// As a host does: the controller's copy now, the processor's with the next block.
void Vst3HostedPlugin::setParameter(int index, double normalised) {
    const ParamID id = idOf(index);
    if (id == kNoParamId || vst3_->controller() == nullptr) return;
    // Clamps to 0..1. fmax returns its other argument when one is NaN, so a NaN becomes 0.
    normalised = std::fmin(1.0, std::fmax(0.0, normalised));
    vst3_->controller()->setParamNormalized(id, normalised);
    pending_.add(id, 0, normalised);
}

std::string Vst3HostedPlugin::parameterDisplay(int index) {
    const ParamID id = idOf(index);
    if (id == kNoParamId || vst3_->controller() == nullptr) return "";
    String128 text = {};
    if (vst3_->controller()->getParamStringByValue(id, vst3_->controller()->getParamNormalized(id),
                                                   text) != kResultOk)
        return "";
    // The last character is forced to zero in case the plug-in filled the whole array without
    // ending the text.
    text[127] = 0;
    return utf16ToUtf8(text, 128);
}

bool Vst3HostedPlugin::setParameterFromText(int index, const std::string& text) {
    const ParamID id = idOf(index);
    if (id == kNoParamId || vst3_->controller() == nullptr) return false;
    String128 wide = {};
    copyToUtf16(wide, 128, text.c_str());
    // Starting from -1 means that a plug-in which reports success without writing a value is
    // refused by the range test. That test is written as a negation so that NaN fails it too.
    ParamValue value = -1.0;
    if (vst3_->controller()->getParamValueByString(id, wide, &value) != kResultOk ||
        !(value >= 0.0 && value <= 1.0))
        return false;
    setParameter(index, value);
    return true;
}

// Hands waiting parameter changes to the processor without audio, through a process call of 0
// frames with no buffers. A plug-in that is not prepared is set up with the last rate and block
// size for this call and released afterwards. The changes are dropped even if that set-up fails.
void Vst3HostedPlugin::flushPending() {
    if (pending_.empty()) return;
    const bool wasPrepared = prepared_;
    if (!wasPrepared) prepare(rate_, maxBlock_);
    if (prepared_) {
        if (sampleSize_ == kSample64)
            vst3_->processDouble(nullptr, nullptr, 0, &pending_);
        else
            vst3_->process(nullptr, nullptr, 0, &pending_);
    }
    pending_.clear();
    if (!wasPrepared) release();
}

std::vector<uint8_t> Vst3HostedPlugin::saveState() {
    // Values set since the last block have reached only the controller, so they must be flushed
    // before the component's state is read.
    flushPending();
    return vst3_->componentState();
}

bool Vst3HostedPlugin::restoreState(const std::vector<uint8_t>& state) {
    // Older changes go out first; left waiting, they would be applied with the next block on top
    // of the restored state.
    flushPending();
    return vst3_->restoreComponentState(state) == kResultOk;
}

// Takes the first program-change parameter that has steps. The test for a positive stepCount also
// keeps the divisions in presetNames and loadPreset from dividing by zero.
int Vst3HostedPlugin::programParameter() const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if ((parameters_[i].flags & kIsProgramChange) != 0 && parameters_[i].stepCount > 0)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> Vst3HostedPlugin::presetNames() {
    std::vector<std::string> names;
    const int index = programParameter();
    if (index < 0 || vst3_->controller() == nullptr) return names;
    const ParameterInfo& p = parameters_[static_cast<size_t>(index)];
    // A stepCount of n means n + 1 programs, hence the <=. The second test caps the list at 100000
    // names.
    for (int32 step = 0; step <= p.stepCount && step < 100000; ++step) {
        String128 text = {};
        vst3_->controller()->getParamStringByValue(p.id, double(step) / p.stepCount, text);
        text[127] = 0;
        names.push_back(utf16ToUtf8(text, 128));
    }
    return names;
}

bool Vst3HostedPlugin::loadPreset(int index) {
    const int program = programParameter();
    if (program < 0 || index < 0) return false;
    const int32 steps = parameters_[static_cast<size_t>(program)].stepCount;
    if (index > steps) return false;
    // Program indices are spread evenly over 0..1: with 127 steps, index 0 gives 0.0, index 64
    // about 0.504 and index 127 gives 1.0.
    setParameter(program, double(index) / steps);
    // The flush makes the processor see the program change now rather than with the next block.
    flushPending();
    return true;
}

}  // namespace vodrin::host
