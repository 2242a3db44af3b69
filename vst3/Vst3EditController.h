// SPDX-License-Identifier: ISC
// The edit side of the VST3 plug-in: the parameter list, texts and values as
// the host's controls and automation see them (all from the core's parameter
// model), the component's state followed into those values (the bypass with
// them), and the editor view. It owns a plug-in core of its own
// (the host's copy of the values; the processor hears of a change only
// through the host's parameter changes), and sends the editor's gestures to
// the host's component handler as begin, perform and end.
#pragma once

#include <atomic>
#include <memory>

#include "QNPlugin.h"
#include "Vst3Controller.h"
#include "Vst3Object.h"
#include "Vst3Parameters.h"
#include "Vst3Units.h"

namespace vst3adapter {

class Vst3EditController final : public Vst3RefCounted<Vst3EditController, vst3::IEditController,
                                                       vst3::IEditController2, vst3::IUnitInfo>,
                                 public QNPluginHost {
public:
    // Throws std::bad_alloc; null plug-in (no effect) throws std::runtime_error.
    Vst3EditController();

    // The instance behind the controller: parameters and the editor, no DSP.
    QNPlugin& core() { return *plugin; }

    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;

    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    vst3::tresult setComponentState(vst3::IBStream* state) override;
    vst3::tresult setState(vst3::IBStream* state) override;
    vst3::tresult getState(vst3::IBStream* state) override;
    vst3::int32 getParameterCount() override;
    vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo* info) override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::char16* string) override;
    vst3::tresult getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                        vst3::ParamValue* valueNormalized) override;
    vst3::ParamValue normalizedParamToPlain(vst3::ParamID id,
                                            vst3::ParamValue valueNormalized) override;
    vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* createView(vst3::FIDString name) override;

    vst3::tresult setKnobMode(vst3::KnobMode mode) override;
    vst3::tresult openHelp(vst3::TBool onlyCheck) override;
    vst3::tresult openAboutBox(vst3::TBool onlyCheck) override;

    // One root unit with the factory presets as its program list.
    vst3::int32 getUnitCount() override;
    vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) override;
    vst3::int32 getProgramListCount() override;
    vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo* info) override;
    vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::char16* name) override;
    vst3::tresult getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::FIDString attributeId,
                                 vst3::char16* attributeValue) override;
    vst3::tresult hasProgramPitchNames(vst3::ProgramListID listId,
                                       vst3::int32 programIndex) override;
    vst3::tresult getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                      vst3::int16 midiPitch, vst3::char16* name) override;
    vst3::UnitID getSelectedUnit() override;
    vst3::tresult selectUnit(vst3::UnitID unitId) override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                               vst3::int32 channel, vst3::UnitID* unitId) override;
    vst3::tresult setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                     vst3::IBStream* data) override;

    // The editor's way back to the host.
    void parameterAutomated(int32_t index, float value) override;
    bool beginParameterEdit(int32_t index) override;
    bool endParameterEdit(int32_t index) override;
    void requestIdle() override;

    // The view tells its controller when it goes: one view at a time.
    void viewGone() { viewOpen = false; }

private:
    friend Vst3RefCounted;
    ~Vst3EditController() override;
    // The model index of a parameter ID (the bypass included), or -1.
    int32_t modelIndexOf(vst3::ParamID id);
    // The preset a normalised program-change value selects.
    int32_t presetOf(double normalised);

    std::unique_ptr<QNPlugin> plugin;
    std::unique_ptr<Vst3Parameters> parameters;
    vst3::IComponentHandler* handler = nullptr;
    double programValue = 0.0;
    bool viewOpen = false;
    // The knob mode the host set, -1 while it has set none.
    vst3::KnobMode hostKnobMode = -1;
};

}  // namespace vst3adapter
