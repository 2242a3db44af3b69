// SPDX-License-Identifier: ISC
// The edit controller's side of the VST3 interface: parameter descriptions,
// the controller itself and the host's component handler that receives edits.
#pragma once

#include "Vst3Base.h"

namespace vst3 {

// Sets out the calls and structures through which a host lists, shows and edits parameters. The
// host asks IEditController for descriptions and values, while edits made in the plug-in's editor
// go back through the IComponentHandler passed to setComponentHandler. Callers reach virtual
// methods by their position in the table, so method order is as binding as the struct offsets
// asserted here. IPlugView is only declared, since createView needs just a pointer to it.
class IPlugView;

// ParameterInfo flags.
constexpr int32 kCanAutomate = 1 << 0;
constexpr int32 kIsReadOnly = 1 << 1;
constexpr int32 kIsWrapAround = 1 << 2;
constexpr int32 kIsList = 1 << 3;
constexpr int32 kIsHidden = 1 << 4;
// The numbering jumps from bit 4 to bit 15, giving 0x8000 and 0x10000; closing the gap would make
// a host read a different flag.
constexpr int32 kIsProgramChange = 1 << 15;
constexpr int32 kIsBypass = 1 << 16;

struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // One less than the number of states: 0 is continuous, 1 a switch, and 3 gives four states at
    // normalized 0, 1/3, 2/3 and 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

static_assert(sizeof(ParameterInfo) == 792, "ParameterInfo size");
static_assert(offsetof(ParameterInfo, title) == 4, "ParameterInfo::title");
static_assert(offsetof(ParameterInfo, shortTitle) == 260, "ParameterInfo::shortTitle");
static_assert(offsetof(ParameterInfo, units) == 516, "ParameterInfo::units");
static_assert(offsetof(ParameterInfo, stepCount) == 772, "ParameterInfo::stepCount");
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776, "ParameterInfo::default");
static_assert(offsetof(ParameterInfo, unitId) == 784, "ParameterInfo::unitId");
static_assert(offsetof(ParameterInfo, flags) == 788, "ParameterInfo::flags");

// restartComponent flags.
constexpr int32 kReloadComponent = 1 << 0;
constexpr int32 kIoChanged = 1 << 1;
constexpr int32 kParamValuesChanged = 1 << 2;
constexpr int32 kLatencyChanged = 1 << 3;
constexpr int32 kParamTitlesChanged = 1 << 4;

// Edits are bracketed per parameter: beginEdit, then performEdit for each new value, then endEdit
// with the same id, so the host can treat the gesture as one.
class IComponentHandler : public FUnknown {
public:
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

class IComponentHandler2 : public FUnknown {
public:
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;

protected:
    ~IComponentHandler2() = default;
};

class IEditController : public IPluginBase {
public:
    // Takes the state written by the component's getState, so that the controller's values match
    // the processor's; setState and getState below carry the controller's own data.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          char16* string) = 0;  // String128 out
    virtual tresult getParamValueByString(ParamID id, char16* string,
                                          ParamValue* valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

constexpr KnobMode kCircularMode = 0;
constexpr KnobMode kRelativCircularMode = 1;
constexpr KnobMode kLinearMode = 2;

class IEditController2 : public FUnknown {
public:
    virtual tresult setKnobMode(KnobMode mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;

protected:
    ~IEditController2() = default;
};

}  // namespace vst3
