// SPDX-License-Identifier: ISC
// The audio side of the VST3 plug-in: one component that is also the audio
// processor. It owns its own plug-in core (the effect that makes the sound),
// offers one main audio bus each way (stereo, mono accepted), takes the
// host's parameter changes inside each block, and exchanges the effect's
// "Pmtr" chunk as its state. The edit controller is a class of its own.
#pragma once

#include <atomic>
#include <memory>

#include "QNPlugin.h"
#include "Vst3Object.h"
#include "Vst3Parameters.h"
#include "Vst3Processing.h"

namespace vst3adapter {

class Vst3Processor final
    : public Vst3RefCounted<Vst3Processor, vst3::IComponent, vst3::IAudioProcessor,
                            vst3::IProcessContextRequirements> {
public:
    // Throws std::bad_alloc; null plug-in (no effect) throws std::runtime_error.
    Vst3Processor();

    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;

    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    vst3::tresult getControllerClassId(char* classId) override;
    vst3::tresult setIoMode(vst3::IoMode mode) override;
    vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                             vst3::BusInfo* bus) override;
    vst3::tresult getRoutingInfo(vst3::RoutingInfo* inInfo, vst3::RoutingInfo* outInfo) override;
    vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                              vst3::TBool state) override;
    vst3::tresult setActive(vst3::TBool state) override;
    vst3::tresult setState(vst3::IBStream* state) override;
    vst3::tresult getState(vst3::IBStream* state) override;

    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                     vst3::SpeakerArrangement* outputs,
                                     vst3::int32 numOuts) override;
    vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                    vst3::SpeakerArrangement* arrangement) override;
    vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 getLatencySamples() override;
    vst3::tresult setupProcessing(vst3::ProcessSetup* setup) override;
    vst3::tresult setProcessing(vst3::TBool state) override;
    vst3::tresult process(vst3::ProcessData* data) override;
    vst3::uint32 getTailSamples() override;

    vst3::uint32 getProcessContextRequirements() override;

    // The instance behind the component: it processes and has no editor.
    const QNPlugin& core() const { return *plugin; }

private:
    friend Vst3RefCounted;
    ~Vst3Processor() = default;
    void applyChange(int32_t target, double value);
    template <typename Sample>
    void render(vst3::ProcessData& data, Sample** inputs, Sample** outputs);
    int32_t busChannels(vst3::BusDirection dir);

    std::unique_ptr<QNPlugin> plugin;
    std::unique_ptr<Vst3Parameters> parameters;
    // The arrangements last accepted from the host (echoed back as given).
    vst3::SpeakerArrangement inputArrangement = 0;
    vst3::SpeakerArrangement outputArrangement = 0;
    vst3::int32 sampleSize = vst3::kSample32;
};

}  // namespace vst3adapter
