// SPDX-License-Identifier: ISC
// One instance of a VST3 plug-in, set up in the order Ardour and the SDK's
// call-sequence describe: component from the factory, initialize with the
// host context, the controller (the component itself or a separate class),
// its handler, the component state handed to the controller; then buses,
// processing set-up, activation and process calls; teardown in reverse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Vst3HostObjects.h"
#include "Vst3Module.h"

namespace vodrin::vst3host {

class Vst3Instance {
public:
    // Throws std::runtime_error when the module has no audio module class or
    // the component refuses to come up.
    explicit Vst3Instance(std::shared_ptr<Vst3Module> module);
    ~Vst3Instance();
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    vst3::IComponent* component() const { return component_; }
    vst3::IAudioProcessor* processor() const { return processor_; }
    vst3::IEditController* controller() const { return controller_; }
    bool separateController() const { return separateController_; }
    const ClassDescription& description() const { return description_; }

    // Channels of the main audio buses (0 when there is none).
    int inputChannels();
    int outputChannels();
    // Asks for these channel counts, one bit set per bus as Ardour builds it.
    bool setChannels(int inputs, int outputs);

    // setupProcessing, bus activation, setActive(true), setProcessing(true).
    bool prepare(double sampleRate, int maxBlock, int32_t sampleSize,
                 int32_t processMode = vst3::kRealtime);
    // setProcessing(false), setActive(false).
    void release();
    bool active() const { return active_; }

    // One block on the main buses; changes may be null.
    vst3::tresult process(float* const* in, float* const* out, int frames,
                          ParameterChanges* changes = nullptr);
    vst3::tresult processDouble(double* const* in, double* const* out, int frames,
                                ParameterChanges* changes = nullptr);

    // The component's state, and a state handed to the component and then the controller.
    std::vector<uint8_t> componentState();
    vst3::tresult restoreComponentState(const std::vector<uint8_t>& bytes);
    vst3::tresult controllerStateResult = vst3::kResultOk;

    std::vector<vst3::ParameterInfo> parameters();
    ComponentHandler handler;
    HostApplication application;
    // What the processor reports back (meters, gain reduction) in the last
    // block; reserved up front, emptied before each block.
    ParameterChanges outputChanges;

private:
    template <typename Sample>
    vst3::tresult processBlock(Sample* const* in, Sample* const* out, int frames,
                               ParameterChanges* changes, int32_t sampleSize);

    std::shared_ptr<Vst3Module> module_;
    ClassDescription description_;
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    bool separateController_ = false;
    bool controllerInitialized_ = false;
    bool componentInitialized_ = false;
    bool active_ = false;
    int inputs_ = 0;
    int outputs_ = 0;
    int32_t processMode_ = vst3::kRealtime;
};

}  // namespace vodrin::vst3host
