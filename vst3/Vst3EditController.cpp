// SPDX-License-Identifier: ISC
#include "Vst3EditController.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "QNEditor.h"
#include "Vst3EditorView.h"
#include "Vst3Ids.h"
#include "Vst3StateStream.h"
#include "Vst3Text.h"
#include "Vst3View.h"

namespace vst3adapter {

using namespace vst3;

namespace {

double clampNormalised(double value) {
    if (!std::isfinite(value)) return -1.0;
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

}  // namespace

// The controller's instance holds the parameters and the window, no DSP.
Vst3EditController::Vst3EditController()
    : plugin(QNPlugin::create(nullptr, QNPluginParts::window(qn_linkedEditorFactory()))) {
    // The lines below dereference the core. A throw here also means the destructor does not run,
    // so its use of plugin never meets a null.
    if (plugin == nullptr) throw std::runtime_error("no effect");
    parameters = std::make_unique<Vst3Parameters>(*plugin);
    // Comes last because the host callbacks look IDs up in parameters, which must exist by then.
    plugin->setHost(this);
}

Vst3EditController::~Vst3EditController() {
    if (handler != nullptr) handler->release();
    // The core must forget this object before the members are destroyed, or it would be left with
    // a pointer to a host that is half gone.
    plugin->setHost(nullptr);
}

tresult Vst3EditController::queryInterface(TUIDPtr iid, void** obj) {
    // The class has several interface bases, so each identifier is paired with the pointer to its
    // own base. FUnknown shares the IEditController pointer, which gives every query for it the
    // same address.
    IEditController* controller = this;
    return answerQuery(*this, iid, obj,
                       {{FUnknown_iid, controller},
                        {IPluginBase_iid, controller},
                        {IEditController_iid, controller},
                        {IEditController2_iid, static_cast<IEditController2*>(this)},
                        {IUnitInfo_iid, static_cast<IUnitInfo*>(this)}});
}

tresult Vst3EditController::initialize(FUnknown*) {
    return kResultOk;
}

// The core stays until the last reference goes: a view may still hold one.
tresult Vst3EditController::terminate() {
    // Releases the handler now and not at destruction; edits from an editor that is still open
    // then find no handler and are dropped.
    setComponentHandler(nullptr);
    return kResultOk;
}

tresult Vst3EditController::setComponentState(IBStream* state) {
    // The component's state goes into this controller's own core, so later reads of the model's
    // parameters answer the restored values.
    return restoreStateFrom(state, *plugin);
}

// The controller keeps nothing beyond the component's state.
tresult Vst3EditController::setState(IBStream* state) {
    return state != nullptr ? kResultOk : kInvalidArgument;
}

tresult Vst3EditController::getState(IBStream* state) {
    return state != nullptr ? kResultOk : kInvalidArgument;
}

int32 Vst3EditController::getParameterCount() {
    return parameters->count();
}

tresult Vst3EditController::getParameterInfo(int32 paramIndex, ParameterInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    return parameters->describe(paramIndex, *info) ? kResultOk : kInvalidArgument;
}

int32_t Vst3EditController::modelIndexOf(ParamID id) {
    const int32_t target = parameters->targetOf(id);
    // The bypass has a marker of its own in the parameter table, not an index, and is swapped for
    // the core's index here.
    if (target == Vst3Parameters::BYPASS) return plugin->getBypassIndex();
    return target == Vst3Parameters::UNKNOWN ? -1 : target;
}

int32_t Vst3EditController::presetOf(double normalised) {
    const int32_t last = plugin->getPresetCount() - 1;
    const double value = clampNormalised(normalised);
    // Without presets last is -1, which must not reach the multiplication below; a single preset
    // is index 0 for any value.
    if (last <= 0 || value < 0.0) return 0;
    // Rounds to the nearest of evenly spaced steps: with 5 presets last is 4, so 0.6 gives
    // floor(2.4 + 0.5) = 2 and 0.7 gives floor(2.8 + 0.5) = 3.
    return static_cast<int32_t>(std::floor(value * last + 0.5));
}

// Texts, plain values and text-to-value are the core's model, for any value.
tresult Vst3EditController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                  char16* string) {
    if (string == nullptr) return kInvalidArgument;
    if (id == PROGRAM_PARAMETER_ID && plugin->getPresetCount() > 0) {
        // Refused here because presetOf would turn a value that is not finite into preset 0.
        if (clampNormalised(valueNormalized) < 0.0) return kInvalidArgument;
        copyToUtf16(string, 128, plugin->getPresetName(presetOf(valueNormalized)));
        return kResultOk;
    }
    const int32_t index = modelIndexOf(id);
    const double value = clampNormalised(valueNormalized);
    if (index < 0 || value < 0.0) return kInvalidArgument;
    // One char longer than the limit passed on, and zeroed, to leave room for the terminator.
    char text[PARAMETER_TEXT_LENGTH + 1] = {};
    if (!plugin->getValueText(index, static_cast<float>(value), text, PARAMETER_TEXT_LENGTH))
        return kResultFalse;
    copyToUtf16(string, 128, text);
    return kResultOk;
}

tresult Vst3EditController::getParamValueByString(ParamID id, char16* string,
                                                  ParamValue* valueNormalized) {
    if (string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
    const int32_t index = modelIndexOf(id);
    // The program-change ID needs no model index: its branch below returns before index is used.
    if (index < 0 && id != PROGRAM_PARAMETER_ID) return kInvalidArgument;
    // Building the string may throw, and no exception may cross into the host.
    try {
        const std::string wanted = utf16ToUtf8(string, 128);
        float value = 0.0f;
        if (id == PROGRAM_PARAMETER_ID) {
            const int32_t count = plugin->getPresetCount();
            for (int32_t p = 0; p < count; ++p) {
                // The match is exact, and of two presets with the same name the first wins. The
                // result undoes presetOf: index 2 of 5 presets gives 2 / 4 = 0.5, which presetOf
                // turns back into 2. A single preset gives 0, which avoids a division by zero.
                if (wanted == plugin->getPresetName(p)) {
                    *valueNormalized = count > 1 ? static_cast<double>(p) / (count - 1) : 0.0;
                    return kResultOk;
                }
            }
            return kResultFalse;
        }
        if (!plugin->readValueText(index, wanted.c_str(), &value)) return kResultFalse;
        *valueNormalized = value;
        return kResultOk;
    } catch (...) {
        return kOutOfMemory;
    }
}

ParamValue Vst3EditController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    // The plain value of a program change is the preset's index: 0.5 with 5 presets reads as 2.
    if (id == PROGRAM_PARAMETER_ID) return presetOf(valueNormalized);
    const int32_t index = modelIndexOf(id);
    const double value = clampNormalised(valueNormalized);
    // There is no result code to return, so 0.0 also stands for an unknown ID or a value that is
    // not finite.
    if (index < 0 || value < 0.0) return 0.0;
    return plugin->toPlain(index, static_cast<float>(value));
}

ParamValue Vst3EditController::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    if (id == PROGRAM_PARAMETER_ID) {
        const int32_t last = plugin->getPresetCount() - 1;
        if (last <= 0 || !std::isfinite(plainValue)) return 0.0;
        // With 5 presets a plain 3 gives 3 / 4 = 0.75, while 9 gives 2.25 and is clamped to 1.
        return clampNormalised(std::floor(plainValue + 0.5) / last);
    }
    const int32_t index = modelIndexOf(id);
    if (index < 0 || !std::isfinite(plainValue)) return 0.0;
    return plugin->toNormalised(index, plainValue);
}

ParamValue Vst3EditController::getParamNormalized(ParamID id) {
    // The chosen program is kept in this object and not in the model, so it is answered before the
    // index lookup.
    if (id == PROGRAM_PARAMETER_ID) return programValue;
    const int32_t index = modelIndexOf(id);
    return index < 0 ? 0.0 : plugin->getValue(index);
}

tresult Vst3EditController::setParamNormalized(ParamID id, ParamValue value) {
    // A preset chosen: its values are the controller's now, and the host
    // reads them again; the processor loads it from the same change.
    if (id == PROGRAM_PARAMETER_ID && plugin->getPresetCount() > 0) {
        if (clampNormalised(value) < 0.0) return kInvalidArgument;
        programValue = clampNormalised(value);
        plugin->applyPreset(presetOf(programValue));
        // Told last: the host may read the values back during this call, and they must be the
        // preset's by then.
        if (handler != nullptr) handler->restartComponent(kParamValuesChanged);
        return kResultOk;
    }
    const int32_t index = modelIndexOf(id);
    const double v = clampNormalised(value);
    if (index < 0 || v < 0.0) return kInvalidArgument;
    plugin->setValue(index, static_cast<float>(v));
    return kResultOk;
}

tresult Vst3EditController::setComponentHandler(IComponentHandler* newHandler) {
    // The same pointer again needs nothing, as its reference is already held. Otherwise the new
    // handler is referenced before the old one is released; null is accepted and just clears the
    // member.
    if (newHandler == handler) return kResultOk;
    if (newHandler != nullptr) newHandler->addRef();
    if (handler != nullptr) handler->release();
    handler = newHandler;
    return kResultOk;
}

IPlugView* Vst3EditController::createView(FIDString name) {
    if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
    // One view at a time: viewOpen is cleared by viewGone(), which the view's destructor calls.
    if (!plugin->hasEditorFactory() || viewOpen) return nullptr;
    try {
        // The editor is made with the first view, and gets the host's knob
        // mode if the host set one before.
        QNEditor* editor = plugin->getEditor();
        if (editor == nullptr) return nullptr;
        if (hostKnobMode >= 0) editor->setKnobMode(hostKnobMode);
        IPlugView* view = new Vst3EditorView(editor, this);
        // Set only once the view exists, so that a constructor that throws leaves the flag clear
        // and a later call can try again.
        viewOpen = true;
        return view;
    } catch (...) {
        return nullptr;
    }
}

tresult Vst3EditController::setKnobMode(KnobMode mode) {
    // A refused mode is not stored, so hostKnobMode is either -1 or within this range.
    if (mode < kCircularMode || mode > kLinearMode || !plugin->hasEditorFactory())
        return kResultFalse;
    // Kept for an editor made later; the one already made takes it now.
    hostKnobMode = mode;
    // The test keeps getEditor() from making an editor just to set its knob mode.
    if (plugin->isEditorMade()) plugin->getEditor()->setKnobMode(mode);
    return kResultOk;
}

tresult Vst3EditController::openHelp(TBool) {
    return kResultFalse;
}

tresult Vst3EditController::openAboutBox(TBool) {
    return kResultFalse;
}

void Vst3EditController::parameterAutomated(int32_t index, float value) {
    ParamID id = parameters->idOf(index);
    // A model index may have no ID on the host's side; idOf then answers kNoParamId and nothing is
    // sent.
    if (handler != nullptr && id != kNoParamId) handler->performEdit(id, value);
}

bool Vst3EditController::beginParameterEdit(int32_t index) {
    ParamID id = parameters->idOf(index);
    // True only if the host accepted the gesture; without a handler or an ID the host is not
    // called.
    return handler != nullptr && id != kNoParamId && handler->beginEdit(id) == kResultOk;
}

bool Vst3EditController::endParameterEdit(int32_t index) {
    ParamID id = parameters->idOf(index);
    return handler != nullptr && id != kNoParamId && handler->endEdit(id) == kResultOk;
}

int32 Vst3EditController::getUnitCount() {
    return 1;
}

tresult Vst3EditController::getUnitInfo(int32 unitIndex, UnitInfo* info) {
    if (info == nullptr || unitIndex != 0) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    copyToUtf16(info->name, 128, "Root");
    // Depends on the same preset count as getProgramListCount(), so the unit names a list only
    // when the host can find one.
    info->programListId = plugin->getPresetCount() > 0 ? FACTORY_PROGRAM_LIST_ID : kNoProgramListId;
    return kResultOk;
}

int32 Vst3EditController::getProgramListCount() {
    return plugin->getPresetCount() > 0 ? 1 : 0;
}

tresult Vst3EditController::getProgramListInfo(int32 listIndex, ProgramListInfo* info) {
    if (info == nullptr || listIndex != 0 || getProgramListCount() == 0) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = FACTORY_PROGRAM_LIST_ID;
    copyToUtf16(info->name, 128, "Factory Presets");
    info->programCount = plugin->getPresetCount();
    return kResultOk;
}

tresult Vst3EditController::getProgramName(ProgramListID listId, int32 programIndex, char16* name) {
    const char* preset = plugin->getPresetName(programIndex);
    // A null name from the core marks an index without a preset, which is why there is no range
    // check here.
    if (name == nullptr || listId != FACTORY_PROGRAM_LIST_ID || preset == nullptr)
        return kInvalidArgument;
    copyToUtf16(name, 128, preset);
    return kResultOk;
}

tresult Vst3EditController::getProgramInfo(ProgramListID, int32, FIDString, char16*) {
    return kResultFalse;
}

tresult Vst3EditController::hasProgramPitchNames(ProgramListID, int32) {
    return kResultFalse;
}

tresult Vst3EditController::getProgramPitchName(ProgramListID, int32, int16, char16*) {
    return kResultFalse;
}

UnitID Vst3EditController::getSelectedUnit() {
    return kRootUnitId;
}

tresult Vst3EditController::selectUnit(UnitID unitId) {
    return unitId == kRootUnitId ? kResultOk : kInvalidArgument;
}

tresult Vst3EditController::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID* unitId) {
    // Every bus belongs to the single root unit, so the other arguments are not looked at.
    if (unitId == nullptr) return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

tresult Vst3EditController::setUnitProgramData(int32, int32, IBStream*) {
    return kNotImplemented;
}

// The host's run loop already gives the editor its time.
void Vst3EditController::requestIdle() {}

}  // namespace vst3adapter
