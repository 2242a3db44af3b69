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
    if (plugin == nullptr) throw std::runtime_error("no effect");
    parameters = std::make_unique<Vst3Parameters>(*plugin);
    plugin->setHost(this);
}

Vst3EditController::~Vst3EditController() {
    if (handler != nullptr) handler->release();
    plugin->setHost(nullptr);
}

tresult Vst3EditController::queryInterface(TUIDPtr iid, void** obj) {
    IEditController* controller = this;
    return answerQuery(*this, iid, obj,
                       {{FUnknown_iid, controller},
                        {IPluginBase_iid, controller},
                        {IEditController_iid, controller},
                        {IEditController2_iid, static_cast<IEditController2*>(this)}});
}

tresult Vst3EditController::initialize(FUnknown*) {
    return kResultOk;
}

// The core stays until the last reference goes: a view may still hold one.
tresult Vst3EditController::terminate() {
    setComponentHandler(nullptr);
    return kResultOk;
}

tresult Vst3EditController::setComponentState(IBStream* state) {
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

bool Vst3EditController::displayText(int32_t target, float value, char* text, int32_t length) {
    if (target == Vst3Parameters::BYPASS) {
        std::strcpy(text, value >= 0.5f ? "On" : "Off");
        return true;
    }
    if (plugin->getParameterDisplayForValue(target, value, text, length)) return true;
    if (plugin->getParameter(target) == value) {
        plugin->getParameterDisplay(target, text, length);
        return true;
    }
    // The effect words only the value in force: a second core, set to the
    // controller's values and then this one, words any other.
    if (textPlugin == nullptr) {
        textPlugin = QNPlugin::create(nullptr, QNPluginParts::window(QNEditorFactory()));
        if (textPlugin == nullptr) return false;
    }
    for (int32_t i = 0; i < plugin->getParameterCount(); ++i)
        textPlugin->setParameter(i, plugin->getParameter(i));
    textPlugin->setParameter(target, value);
    textPlugin->getParameterDisplay(target, text, length);
    return true;
}

tresult Vst3EditController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                  char16* string) {
    if (string == nullptr) return kInvalidArgument;
    int32_t target = parameters->targetOf(id);
    double value = clampNormalised(valueNormalized);
    if (target == Vst3Parameters::UNKNOWN || value < 0.0) return kInvalidArgument;
    try {
        char text[PARAMETER_TEXT_LENGTH + 1] = {};
        if (!displayText(target, static_cast<float>(value), text, PARAMETER_TEXT_LENGTH))
            return kResultFalse;
        copyToUtf16(string, 128, text);
        return kResultOk;
    } catch (...) {
        return kOutOfMemory;
    }
}

tresult Vst3EditController::getParamValueByString(ParamID id, char16* string,
                                                  ParamValue* valueNormalized) {
    if (string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
    int32_t target = parameters->targetOf(id);
    if (target == Vst3Parameters::UNKNOWN) return kInvalidArgument;
    try {
        // Stepped parameters are read back by the texts of their steps.
        std::string wanted = utf16ToUtf8(string, 128);
        int32_t steps = parameters->stepsOf(target);
        if (steps < 2) return kResultFalse;
        for (int32_t s = 0; s < steps; ++s) {
            float value = static_cast<float>(s) / static_cast<float>(steps - 1);
            char text[PARAMETER_TEXT_LENGTH + 1] = {};
            if (displayText(target, value, text, PARAMETER_TEXT_LENGTH) && wanted == text) {
                *valueNormalized = value;
                return kResultOk;
            }
        }
        return kResultFalse;
    } catch (...) {
        return kOutOfMemory;
    }
}

// Plain values: the step number of a stepped parameter, the normalised value itself otherwise.
ParamValue Vst3EditController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    int32_t steps = parameters->stepsOf(parameters->targetOf(id));
    double value = clampNormalised(valueNormalized);
    if (value < 0.0) return 0.0;
    return steps >= 2 ? std::floor(value * (steps - 1) + 0.5) : value;
}

ParamValue Vst3EditController::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    int32_t steps = parameters->stepsOf(parameters->targetOf(id));
    if (!std::isfinite(plainValue)) return 0.0;
    double value = steps >= 2 ? plainValue / (steps - 1) : plainValue;
    return clampNormalised(value);
}

ParamValue Vst3EditController::getParamNormalized(ParamID id) {
    int32_t target = parameters->targetOf(id);
    if (target == Vst3Parameters::BYPASS) return bypassValue;
    if (target == Vst3Parameters::UNKNOWN) return 0.0;
    return plugin->getParameter(target);
}

tresult Vst3EditController::setParamNormalized(ParamID id, ParamValue value) {
    int32_t target = parameters->targetOf(id);
    double v = clampNormalised(value);
    if (target == Vst3Parameters::UNKNOWN || v < 0.0) return kInvalidArgument;
    if (target == Vst3Parameters::BYPASS) {
        bypassValue = v >= 0.5 ? 1.0 : 0.0;
        return kResultOk;
    }
    plugin->setParameter(target, static_cast<float>(v));
    return kResultOk;
}

tresult Vst3EditController::setComponentHandler(IComponentHandler* newHandler) {
    if (newHandler == handler) return kResultOk;
    if (newHandler != nullptr) newHandler->addRef();
    if (handler != nullptr) handler->release();
    handler = newHandler;
    return kResultOk;
}

IPlugView* Vst3EditController::createView(FIDString name) {
    if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
    if (!plugin->hasEditorFactory() || viewOpen) return nullptr;
    try {
        // The editor is made with the first view, and gets the host's knob
        // mode if the host set one before.
        QNEditor* editor = plugin->getEditor();
        if (editor == nullptr) return nullptr;
        if (hostKnobMode >= 0) editor->setKnobMode(hostKnobMode);
        IPlugView* view = new Vst3EditorView(editor, this);
        viewOpen = true;
        return view;
    } catch (...) {
        return nullptr;
    }
}

tresult Vst3EditController::setKnobMode(KnobMode mode) {
    if (mode < kCircularMode || mode > kLinearMode || !plugin->hasEditorFactory())
        return kResultFalse;
    // Kept for an editor made later; the one already made takes it now.
    hostKnobMode = mode;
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
    if (handler != nullptr && id != kNoParamId) handler->performEdit(id, value);
}

bool Vst3EditController::beginParameterEdit(int32_t index) {
    ParamID id = parameters->idOf(index);
    return handler != nullptr && id != kNoParamId && handler->beginEdit(id) == kResultOk;
}

bool Vst3EditController::endParameterEdit(int32_t index) {
    ParamID id = parameters->idOf(index);
    return handler != nullptr && id != kNoParamId && handler->endEdit(id) == kResultOk;
}

// The host's run loop already gives the editor its time.
void Vst3EditController::requestIdle() {}

}  // namespace vst3adapter
