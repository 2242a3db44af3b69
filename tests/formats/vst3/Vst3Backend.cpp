// SPDX-License-Identifier: ISC
#include "Vst3Backend.h"

namespace vodrin::formats {

using namespace vst3;

Vst3FormatInstance::Vst3FormatInstance(std::shared_ptr<vst3host::Vst3Module> module)
    : vst3(std::move(module)) {
    for (const ParameterInfo& info : vst3.parameters())
        if ((info.flags & kIsBypass) == 0) effectParameters.push_back(info);
    // A queue for every parameter up front: setting values on the audio thread allocates nothing.
    pending.reserve(effectParameters.size(), 64);
}

int Vst3FormatInstance::inputCount() {
    return vst3.inputChannels();
}

int Vst3FormatInstance::outputCount() {
    return vst3.outputChannels();
}

int Vst3FormatInstance::parameterCount() {
    return static_cast<int>(effectParameters.size());
}

int Vst3FormatInstance::latencySamples() {
    return static_cast<int>(vst3.processor()->getLatencySamples());
}

bool Vst3FormatInstance::supportsDouble() {
    return vst3.processor()->canProcessSampleSize(kSample64) == kResultTrue;
}

bool Vst3FormatInstance::prepare(double sampleRate, int maxBlockFrames) {
    rate = sampleRate;
    maxBlock = maxBlockFrames;
    blocks = 0;
    prepared = vst3.prepare(rate, maxBlock, sampleSize);
    return prepared;
}

void Vst3FormatInstance::release() {
    vst3.release();
    prepared = false;
}

void Vst3FormatInstance::ensureSampleSize(int32_t size) {
    if (size == sampleSize) return;
    sampleSize = size;
    if (prepared && blocks == 0) vst3.prepare(rate, maxBlock, sampleSize);
}

void Vst3FormatInstance::process(float* const* in, float* const* out, int frames) {
    ensureSampleSize(kSample32);
    vst3.process(in, out, frames, pending.empty() ? nullptr : &pending);
    pending.clear();
    ++blocks;
}

void Vst3FormatInstance::processDouble(double* const* in, double* const* out, int frames) {
    ensureSampleSize(kSample64);
    vst3.processDouble(in, out, frames, pending.empty() ? nullptr : &pending);
    pending.clear();
    ++blocks;
}

ParamID Vst3FormatInstance::idOf(int index) {
    if (index < 0 || index >= parameterCount()) return kNoParamId;
    return effectParameters[static_cast<size_t>(index)].id;
}

// As a host does: the controller's copy now, the processor's with the next block.
void Vst3FormatInstance::setParameter(int index, double normalised) {
    ParamID id = idOf(index);
    if (id == kNoParamId) return;
    vst3.controller()->setParamNormalized(id, normalised);
    pending.add(id, 0, normalised);
}

double Vst3FormatInstance::parameter(int index) {
    ParamID id = idOf(index);
    return id == kNoParamId ? 0.0 : vst3.controller()->getParamNormalized(id);
}

std::string Vst3FormatInstance::parameterText(int index) {
    ParamID id = idOf(index);
    if (id == kNoParamId) return "";
    String128 text = {};
    if (vst3.controller()->getParamStringByValue(id, vst3.controller()->getParamNormalized(id),
                                                 text) != kResultOk)
        return "";
    return utf16ToUtf8(text, 128);
}

void Vst3FormatInstance::flushPending() {
    if (pending.empty()) return;
    const bool wasPrepared = prepared;
    if (!wasPrepared) prepare(rate, maxBlock);
    if (sampleSize == kSample64)
        vst3.processDouble(nullptr, nullptr, 0, &pending);
    else
        vst3.process(nullptr, nullptr, 0, &pending);
    pending.clear();
    if (!wasPrepared) release();
}

std::vector<uint8_t> Vst3FormatInstance::saveState() {
    flushPending();
    return vst3.componentState();
}

// Values set before are the processor's by now, as in a host that has run
// blocks since: a state the effect takes only in part leaves them in force.
bool Vst3FormatInstance::restoreState(const std::vector<uint8_t>& state) {
    flushPending();
    return vst3.restoreComponentState(state) == kResultOk;
}

std::unique_ptr<FormatInstance> Vst3FormatBackend::instantiate() {
    if (module == nullptr) module = vst3host::Vst3Module::open(path);
    return std::make_unique<Vst3FormatInstance>(module);
}

std::unique_ptr<FormatBackend> makeVst3Backend(const std::string& bundlePath) {
    return std::make_unique<Vst3FormatBackend>(bundlePath);
}

}  // namespace vodrin::formats
