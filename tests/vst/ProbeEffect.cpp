// SPDX-License-Identifier: ISC
// A small effect for the adapter tests, built into several modules whose
// construction-time behaviour differs by compile definitions:
//   PROBE_FLAGS    effect flags
//   PROBE_CONFIGS  accepted pairs up to two channels: bit 0 (1,1), 1 (1,2), 2 (2,1), 3 (2,2)
//   PROBE_LAYOUT   length of the generic layout {2, 0, 1, 2, 0}
// Parameter 0 is continuous, 1 has two steps and is no switch, 2 has two
// steps and is not automatable.
#include <cstring>

#include "ProbeEffect.h"
#include "QNEffect.h"
#include "QNPlugin.h"
#include "QNPluginIdentity.h"

namespace {

constexpr int32_t LAYOUT[] = {2, 0, 1, 2, 0};

class ProbeEffect : public QNEffect {
public:
    ProbeEffect(int32_t pluginType, int32_t channelMode)
        : QNEffect(pluginType, channelMode, 1, probe::PARAMETERS, 0, 0) {
        // Called from this constructor and not left to the base one, because virtual calls made
        // during base construction would not reach the overrides below. By now state, extraFlags
        // and categories are initialised as well.
        init();
    }

    // A script can add flags to the built-in ones but cannot take any of those away.
    int32_t getFlags() override { return PROBE_FLAGS | extraFlags; }
    int32_t getCategories() override { return categories; }
    int32_t getLatency() override { return 3; }

    int32_t getParameterStepCount(int32_t index) override {
        return index == 1 || index == 2 ? 2 : QNEffect::getParameterStepCount(index);
    }
    int32_t getParameterFlags(int32_t index) override {
        if (index == 1) return PARAMETER_NOT_SWITCH;
        if (index == 2) return PARAMETER_NOT_AUTOMATABLE;
        return 0;
    }
    void getParameterNameString(int32_t index, char* text, int32_t length) override {
        // The newline separates the long name from the short one; the adapter tests expect them as
        // label and short label. An index out of range yields an empty string.
        static const char* NAMES[] = {"Probe Zero\nP0", "Probe One\nP1", "Probe Two\nP2"};
        qn_strncpy(text, index >= 0 && index < probe::PARAMETERS ? NAMES[index] : "",
                   static_cast<uint32_t>(length), 0);
    }
    int32_t getParameterLayout(int32_t layout, int32_t part, int32_t* indices) override {
        // Only part 1 of layout 0 exists; any other request has length 0.
        if (layout != 0 || part != 1 || PROBE_LAYOUT == 0) return 0;
        // A null pointer asks for the length alone. Otherwise the caller must have room for
        // PROBE_LAYOUT entries.
        if (indices != nullptr) std::memcpy(indices, LAYOUT, sizeof(int32_t) * PROBE_LAYOUT);
        return PROBE_LAYOUT;
    }

    bool checkChannelConfig(int32_t inputs, int32_t outputs) override {
        // The shift picks the pair's bit: (2,1) gives (2 - 1) * 2 + (1 - 1) = 2, so bit 2 decides.
        // Counts outside 1 to 2 would not fit this numbering and go to the base class.
        if (inputs >= 1 && inputs <= 2 && outputs >= 1 && outputs <= 2)
            return (PROBE_CONFIGS >> ((inputs - 1) * 2 + (outputs - 1)) & 1) != 0;
        return QNEffect::checkChannelConfig(inputs, outputs);
    }

    void setParameter(int32_t index, float value, bool notify, bool fromHost) override {
        // Recorded before the base class acts, with the value as it was passed in. A change from
        // the host without notify gives extra = 1.
        record(probe::EVENT_SET_PARAMETER, index, value, (notify ? 2 : 0) | (fromHost ? 1 : 0));
        QNEffect::setParameter(index, value, notify, fromHost);
    }
    bool handleCallback(int32_t code, int32_t index, float value, void* data,
                        int32_t dataSize) override {
        // The fields are used differently here: index holds the callback code and extra holds the
        // parameter index. Recording first puts this event ahead of whatever the base class's
        // handling triggers.
        record(probe::EVENT_HANDLE_CALLBACK, code, value, index);
        return QNEffect::handleCallback(code, index, value, data, dataSize);
    }
    // These four overrides only leave a record; the base versions are not called.
    void beginEdit(int32_t index) override { record(probe::EVENT_BEGIN_EDIT, index, 0, 0); }
    void endEdit(int32_t index) override { record(probe::EVENT_END_EDIT, index, 0, 0); }
    void touchParameter(int32_t index) override { record(probe::EVENT_TOUCH, index, 0, 0); }
    void releaseParameter(int32_t index) override { record(probe::EVENT_RELEASE, index, 0, 0); }

    int32_t getStateSize() override { return static_cast<int32_t>(sizeof(probe::State)); }
    void saveState(void* buffer) override {
        state.inputs = getInputCount();
        state.outputs = getOutputCount();
        std::memcpy(buffer, &state, sizeof state);
    }
    bool restoreState(void* data, int32_t size, bool notify) override {
        if (size < static_cast<int32_t>(sizeof(probe::Script)) || std::memcmp(data, "SCRP", 4) != 0)
            return QNEffect::restoreState(data, size, notify);
        auto* script = static_cast<probe::Script*>(data);
        for (int32_t i = 0; i < script->stepCount && i < 8; ++i) {
            probe::Step& step = script->steps[i];
            switch (step.command) {
            case probe::COMMAND_SEND_CALLBACK:
                step.answer = sendCallback(step.code, step.index, step.value, nullptr, 0);
                break;
            case probe::COMMAND_SET_FLAGS:
                extraFlags = step.code;
                break;
            case probe::COMMAND_SET_CATEGORIES:
                categories = step.code;
                break;
            case probe::COMMAND_CLEAR_EVENTS:
                state.eventCount = 0;
                break;
            }
        }
        return true;
    }

    // Doubles every input; output channel c reads input channel c, or the
    // last input when there are fewer.
    void processFloat(float** inputs, float** outputs, int32_t frames) override {
        run(inputs, outputs, frames);
    }
    void processDouble(double** inputs, double** outputs, int32_t frames) override {
        run(inputs, outputs, frames);
    }

private:
    template <typename Sample>
    void run(Sample** inputs, Sample** outputs, int32_t frames) {
        for (int32_t c = 0; c < getOutputCount(); ++c) {
            // With one input and two outputs, both outputs read input 0. With no outputs the loop
            // body never runs, so this index is not formed.
            Sample* in = inputs[c < getInputCount() ? c : getInputCount() - 1];
            for (int32_t i = 0; i < frames; ++i) outputs[c][i] = in[i] * 2;
        }
    }

    // Once 32 events are held, further ones are dropped and the count stays at 32. A test that
    // expects more must clear the record in between.
    void record(int32_t kind, int32_t index, float value, int32_t extra) {
        if (state.eventCount < probe::MAX_EVENTS)
            state.events[state.eventCount++] = probe::Record{kind, index, value, extra};
    }

    probe::State state{{'P', 'R', 'B', 'E'}, 0, 0, 0, {}};
    int32_t extraFlags = 0;
    int32_t categories = 0;
};

}  // namespace

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode) {
    return new ProbeEffect(pluginType, channelMode);
}

// Each probe module is a plug-in of its own: its name and unique ID carry the
// probe's flags and accepted pairs, so no two probes (and no probe and the
// filter) share an identity in a host.
const QNPluginIdentity& getQNPluginIdentity() {
    // Built on the first call and alive until the program ends, so the returned reference stays
    // valid. The four-character code varies with pairs, flags and layout length: accepting only
    // (2,1) is bit mask 4, which makes its third letter 'e'. The two 16-byte arrays vary with
    // PROBE_CONFIGS alone.
    static const QNPluginIdentity IDENTITY = {
        probe::NAME,
        probe::VENDOR,
        probe::PRODUCT,
        probe::VERSION,
        "1.0.0",
        qn_fourCC('P', 'r', static_cast<char>('a' + PROBE_CONFIGS),
                  static_cast<char>('A' + (PROBE_FLAGS >> 4) + PROBE_LAYOUT)),
        "urn:vodrin:tests:vst-probe",
        {'v', 'o', 'd', 'r', 'i', 'n', ' ', 'v', 's', 't', ' ', 'p', 'r', 'o', 'b',
         static_cast<char>('a' + PROBE_CONFIGS)},
        PLUGIN_TYPE_EFFECT,
        CHANNEL_MODE_NEGOTIATED,
        {'v', 'o', 'd', 'r', 'i', 'n', ' ', 'v', 's', 't', ' ', 'c', 't', 'r', 'l',
         static_cast<char>('a' + PROBE_CONFIGS)},
    };
    return IDENTITY;
}

// The probes declare no model: every parameter is plain 0..1.
const QNEffectDescription& getQNEffectDescription() {
    return QNPlugin::noEffectDescription();
}
