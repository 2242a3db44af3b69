// SPDX-License-Identifier: ISC
#include "Vst3Backend.h"

#include <algorithm>

namespace vodrin::formats {

using namespace vst3;

// Runs one VST3 component and its controller the way a host does. The constructor sets the bypass
// and program-change parameters apart, so that effect indices count just the rest. Every value set
// passes through setById, which tells the controller and queues the change in pending; the next
// block, or a block of 0 frames before state is saved or restored, hands the queue to the
// processor. Rate, block size and sample size are remembered so that the set-up can be repeated
// without the caller.
Vst3FormatInstance::Vst3FormatInstance(std::shared_ptr<vst3host::Vst3Module> module)
    : vst3(std::move(module)) {
    for (const ParameterInfo& info : vst3.parameters()) {
        // Effect indices close up over the parameters taken out: a list of cutoff, program change,
        // resonance gives resonance index 1. A parameter carrying both flags counts as bypass.
        if ((info.flags & kIsBypass) != 0)
            bypassId = info.id;
        else if ((info.flags & kIsProgramChange) != 0)
            programId = info.id;
        else
            effectParameters.push_back(info);
    }
    // A queue for every parameter up front: setting values on the audio thread allocates nothing.
    pending.reserve(effectParameters.size() + 2, 64);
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
    // The values are stored before the attempt because ensureSampleSize and flushPending prepare
    // again from them. The sample size is not an argument: it stays what the last processing call
    // asked for, 32 bit at first.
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
    // Before the first block the set-up is redone with the stored rate and block size. When
    // nothing is prepared, the new size just waits for the next prepare.
    if (prepared && blocks == 0) vst3.prepare(rate, maxBlock, sampleSize);
}

void Vst3FormatInstance::process(float* const* in, float* const* out, int frames) {
    ensureSampleSize(kSample32);
    vst3.process(in, out, frames, pending.empty() ? nullptr : &pending);
    // Cleared after the call, since the processor reads the queue during it; left in place, the
    // same changes would be sent again with the next block.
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
    // This is the bounds check for all index-based methods. With kNoParamId, setById does nothing,
    // parameter gives 0.0, parameterText gives an empty string and plainRange gives false.
    if (index < 0 || index >= parameterCount()) return kNoParamId;
    return effectParameters[static_cast<size_t>(index)].id;
}

// As a host does: the controller's copy now, the processor's with the next block.
void Vst3FormatInstance::setById(ParamID id, double normalised) {
    if (id == kNoParamId) return;
    vst3.controller()->setParamNormalized(id, normalised);
    pending.add(id, 0, normalised);
}

void Vst3FormatInstance::setParameter(int index, double normalised) {
    setById(idOf(index), normalised);
}

bool Vst3FormatInstance::setBypass(bool on) {
    // An effect that lists no bypass parameter gets false, and nothing is queued.
    if (bypassId == kNoParamId) return false;
    setById(bypassId, on ? 1.0 : 0.0);
    return true;
}

bool Vst3FormatInstance::plainRange(int index, PlainRange& range) {
    ParamID id = idOf(index);
    if (id == kNoParamId) return false;
    IEditController* controller = vst3.controller();
    const ParameterInfo& info = effectParameters[static_cast<size_t>(index)];
    // The range is found by converting the two ends of the normalised scale. A controller mapping
    // 0..1 linearly onto -12..12 with a default of 0.5 yields -12, 12 and 0.
    range.minimum = controller->normalizedParamToPlain(id, 0.0);
    range.maximum = controller->normalizedParamToPlain(id, 1.0);
    range.defaultValue = controller->normalizedParamToPlain(id, info.defaultNormalizedValue);
    range.unit = utf16ToUtf8(info.units, 128);
    return true;
}

namespace {

// The controller's unit interface, or null; the caller releases it.
IUnitInfo* unitInfoOf(IEditController* controller) {
    void* units = nullptr;
    if (controller->queryInterface(uidPointer(IUnitInfo_iid), &units) != kResultOk) return nullptr;
    return static_cast<IUnitInfo*>(units);
}

}  // namespace

// The programs of the root unit's program list, as a host lists them.
std::vector<std::string> Vst3FormatInstance::presetNames() {
    std::vector<std::string> names;
    IUnitInfo* units = unitInfoOf(vst3.controller());
    if (units == nullptr) return names;
    UnitInfo root{};
    ProgramListInfo list{};
    // Unit 0 is the root unit. If it names no program list, the result stays empty.
    if (units->getUnitInfo(0, &root) == kResultOk && root.programListId != kNoProgramListId) {
        for (int32 l = 0; l < units->getProgramListCount(); ++l) {
            // Lists that belong to other units are passed over. The order of the names matters,
            // because loadPreset turns a name's position into a parameter value.
            if (units->getProgramListInfo(l, &list) != kResultOk || list.id != root.programListId)
                continue;
            for (int32 p = 0; p < list.programCount; ++p) {
                String128 name = {};
                if (units->getProgramName(list.id, p, name) == kResultOk)
                    names.push_back(utf16ToUtf8(name, 128));
            }
        }
    }
    // Gives back the reference queryInterface took; every path after the null check comes through
    // here.
    units->release();
    return names;
}

// A host loads a program through the program-change parameter.
bool Vst3FormatInstance::loadPreset(const std::string& name) {
    const std::vector<std::string> names = presetNames();
    const int count = static_cast<int>(names.size());
    // An unknown name makes find return end, so preset equals count and the check below refuses
    // it; an empty list gives 0 >= 0 and is refused too. Of two equal names the first is taken.
    const int preset =
        static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    if (programId == kNoParamId || preset >= count) return false;
    // Positions are spread evenly over 0..1: the third of five programs is 2 / 4 = 0.5. A single
    // program takes 0.0, which avoids dividing by zero.
    setById(programId, count > 1 ? static_cast<double>(preset) / (count - 1) : 0.0);
    return true;
}

double Vst3FormatInstance::parameter(int index) {
    ParamID id = idOf(index);
    // Read from the controller, so a value just set can be asked for before any block has run.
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
    // Remembered first because prepare overwrites prepared. An instance that was idle is set up
    // for this one call and released again, so the caller finds it as it was.
    const bool wasPrepared = prepared;
    if (!wasPrepared) prepare(rate, maxBlock);
    // The entry has to match the sample size the processor was set up for, even though no samples
    // are passed.
    if (sampleSize == kSample64)
        vst3.processDouble(nullptr, nullptr, 0, &pending);
    else
        vst3.process(nullptr, nullptr, 0, &pending);
    pending.clear();
    if (!wasPrepared) release();
}

std::vector<uint8_t> Vst3FormatInstance::saveState() {
    // Without this, values set since the last block would be known to the controller but absent
    // from the component's state.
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
    // The shared pointer is copied, not moved, so the backend still has the module for the next
    // instance.
    return std::make_unique<Vst3FormatInstance>(module);
}

std::unique_ptr<FormatBackend> makeVst3Backend(const std::string& bundlePath) {
    return std::make_unique<Vst3FormatBackend>(bundlePath);
}

}  // namespace vodrin::formats
