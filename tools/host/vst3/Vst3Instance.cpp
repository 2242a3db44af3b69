// SPDX-License-Identifier: ISC
#include "Vst3Instance.h"

#include <algorithm>
#include <stdexcept>

namespace vodrin::vst3host {

using namespace vst3;

namespace {

// Asks object for the interface named by iid; a null object or a refusal gives nullptr.
// queryInterface adds a reference on success, so the caller owns the result and must release it.
template <typename T>
T* query(FUnknown* object, const Uid& iid) {
    void* out = nullptr;
    if (object == nullptr || object->queryInterface(uidPointer(iid), &out) != kResultOk)
        return nullptr;
    // The cast goes through void*, so nothing checks it: T has to be the interface that iid names.
    return static_cast<T*>(out);
}

}  // namespace

// Brings the plug-in up as far as its bus counts; activation waits for prepare. A throw in here
// skips the destructor, so whatever was acquired before it has to be given back on the spot.
Vst3Instance::Vst3Instance(std::shared_ptr<Vst3Module> module) : module_(std::move(module)) {
    const ClassDescription* audio = module_->findClass("Audio Module Class");
    if (audio == nullptr) throw std::runtime_error(module_->path() + ": no audio module class");
    // Copied, because findClass answers a pointer into the module's own list.
    description_ = *audio;
    void* out = nullptr;
    if (module_->factory()->createInstance(uidPointer(description_.cid), uidPointer(IComponent_iid),
                                           &out) != kResultOk ||
        out == nullptr)
        throw std::runtime_error(module_->path() + ": the component cannot be created");
    component_ = static_cast<IComponent*>(out);
    if (component_->initialize(&application) != kResultOk) {
        // Released without terminate, since initialize did not succeed.
        component_->release();
        component_ = nullptr;
        throw std::runtime_error(module_->path() + ": the component refuses to initialize");
    }
    componentInitialized_ = true;
    // May stay null: the constructor still succeeds, and setChannels and prepare then answer
    // false.
    processor_ = query<IAudioProcessor>(component_, IAudioProcessor_iid);

    // A component that is its own controller answers here. Otherwise the factory builds the class
    // whose id the component names, and without one controller_ stays null.
    controller_ = query<IEditController>(component_, IEditController_iid);
    if (controller_ == nullptr) {
        char cid[16] = {};
        if (component_->getControllerClassId(cid) == kResultOk &&
            module_->factory()->createInstance(cid, uidPointer(IEditController_iid), &out) ==
                kResultOk)
            controller_ = static_cast<IEditController*>(out);
        // Tells the destructor whether the controller needs a terminate of its own.
        separateController_ = controller_ != nullptr;
    }
    if (controller_ != nullptr) {
        controllerInitialized_ = controller_->initialize(&application) == kResultOk;
        controller_->setComponentHandler(&handler);
        MemoryStream stream;
        if (component_->getState(&stream) == kResultOk) {
            // getState leaves the position behind the last byte written; without the rewind the
            // controller would read from the end.
            stream.rewind();
            controllerStateResult = controller_->setComponentState(&stream);
        }
    }
    inputs_ = inputChannels();
    outputs_ = outputChannels();
    // A bounded reserve: the count is the plug-in's word.
    const int32 parameterCount = controller_ != nullptr ? controller_->getParameterCount() : 0;
    // A count of -1 reserves for 0 parameters and 10000 for 4096, so a wild answer cannot ask for
    // huge memory.
    outputChanges.reserve(static_cast<size_t>(std::clamp<int32>(parameterCount, 0, 4096)), 16);
}

// Processing stops before any interface is let go. module_ is a member and is destroyed after this
// body, so the plug-in's code stays loaded through all the calls below.
Vst3Instance::~Vst3Instance() {
    release();
    if (controller_ != nullptr) {
        // handler is a member of this object and dies with it, so the controller must drop its
        // pointer first.
        controller_->setComponentHandler(nullptr);
        // When component and controller are one object, the component's terminate below covers
        // both.
        if (separateController_ && controllerInitialized_) controller_->terminate();
        controller_->release();
    }
    // This reference came from query and is separate from component_'s own.
    if (processor_ != nullptr) processor_->release();
    if (component_ != nullptr) {
        if (componentInitialized_) component_->terminate();
        component_->release();
    }
}

int Vst3Instance::inputChannels() {
    BusInfo info{};
    if (component_->getBusCount(kAudio, kInput) < 1 ||
        component_->getBusInfo(kAudio, kInput, 0, &info) != kResultOk)
        return 0;
    return info.channelCount;
}

int Vst3Instance::outputChannels() {
    BusInfo info{};
    if (component_->getBusCount(kAudio, kOutput) < 1 ||
        component_->getBusInfo(kAudio, kOutput, 0, &info) != kResultOk)
        return 0;
    return info.channelCount;
}

// True only when the plug-in accepts the arrangement as asked. The counts are read back either
// way, because a plug-in may settle on others and processBlock describes its buses from them.
bool Vst3Instance::setChannels(int inputs, int outputs) {
    if (processor_ == nullptr) return false;
    // Sets the lowest bits, one per channel: 2 channels give (1 << 2) - 1 = 3, 1 gives 1 and 0
    // gives 0.
    SpeakerArrangement in = (SpeakerArrangement{1} << inputs) - 1;
    SpeakerArrangement out = (SpeakerArrangement{1} << outputs) - 1;
    tresult r = processor_->setBusArrangements(&in, 1, &out, 1);
    inputs_ = inputChannels();
    outputs_ = outputChannels();
    return r == kResultTrue;
}

bool Vst3Instance::prepare(double sampleRate, int maxBlock, int32_t sampleSize,
                           int32_t processMode) {
    if (processor_ == nullptr) return false;
    // Set-up is only allowed while the component is inactive, so an earlier prepare is undone
    // first.
    release();
    ProcessSetup setup{processMode, sampleSize, maxBlock, sampleRate};
    if (processor_->setupProcessing(&setup) != kResultOk) return false;
    processMode_ = processMode;
    component_->activateBus(kAudio, kInput, 0, 1);
    component_->activateBus(kAudio, kOutput, 0, 1);
    if (component_->setActive(1) != kResultOk) return false;
    // Set before setProcessing, so that release still deactivates the component if that call
    // fails.
    active_ = true;
    tresult r = processor_->setProcessing(1);
    // Plug-ins with nothing to do in setProcessing may answer kNotImplemented, which counts as
    // success.
    return r == kResultOk || r == kNotImplemented;
}

// Does nothing unless active, so prepare, the destructor and callers can all call it freely.
// active_ is only set once prepare has found a processor, so processor_ needs no check here.
void Vst3Instance::release() {
    if (!active_) return;
    processor_->setProcessing(0);
    component_->setActive(0);
    active_ = false;
}

// Shared by process and processDouble. Needs a successful prepare with the same sampleSize, and
// frames no larger than the maxBlock given there. The channel arrays must hold inputs_ and
// outputs_ pointers.
template <typename Sample>
tresult Vst3Instance::processBlock(Sample* const* in, Sample* const* out, int frames,
                                   ParameterChanges* changes, int32_t sampleSize) {
    AudioBusBuffers inputBus{};
    AudioBusBuffers outputBus{};
    inputBus.numChannels = inputs_;
    outputBus.numChannels = outputs_;
    // if constexpr drops the other branch for each Sample; with a plain if, the const_cast to the
    // wrong sample type would not compile.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        inputBus.channelBuffers32 = const_cast<float**>(in);
        outputBus.channelBuffers32 = const_cast<float**>(out);
    } else {
        inputBus.channelBuffers64 = const_cast<double**>(in);
        outputBus.channelBuffers64 = const_cast<double**>(out);
    }
    ProcessData data{};
    data.processMode = processMode_;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = frames;
    // A side without channels is passed as zero buses, although the pointer below is still set.
    data.numInputs = inputs_ > 0 ? 1 : 0;
    data.numOutputs = outputs_ > 0 ? 1 : 0;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = changes;
    // Plug-ins with output parameters expect somewhere to put them.
    outputChanges.clear();
    data.outputParameterChanges = &outputChanges;
    return processor_->process(&data);
}

tresult Vst3Instance::process(float* const* in, float* const* out, int frames,
                              ParameterChanges* changes) {
    return processBlock(in, out, frames, changes, kSample32);
}

tresult Vst3Instance::processDouble(double* const* in, double* const* out, int frames,
                                    ParameterChanges* changes) {
    return processBlock(in, out, frames, changes, kSample64);
}

// An empty result stands for a refused getState as well as for a state of no bytes.
std::vector<uint8_t> Vst3Instance::componentState() {
    MemoryStream stream;
    if (component_->getState(&stream) != kResultOk) return {};
    return stream.contents();
}

// The return value is the component's answer alone; the controller's goes to
// controllerStateResult. The controller is given the bytes even when the component refuses them.
tresult Vst3Instance::restoreComponentState(const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes);
    tresult r = component_->setState(&stream);
    if (controller_ != nullptr) {
        // A second stream, because the component has moved the first one's position by reading.
        MemoryStream again(bytes);
        controllerStateResult = controller_->setComponentState(&again);
    }
    return r;
}

std::vector<ParameterInfo> Vst3Instance::parameters() {
    std::vector<ParameterInfo> list;
    if (controller_ == nullptr) return list;
    int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        // Refused indices are left out, so a place in the list can differ from the controller's
        // index: if 1 of 0..2 is refused, list[1] holds the controller's parameter 2.
        if (controller_->getParameterInfo(i, &info) == kResultOk) list.push_back(info);
    }
    return list;
}

}  // namespace vodrin::vst3host
