// SPDX-License-Identifier: ISC
// QNEffect construction, initialisation, the callback and the editor link.
#include "QNEffect.h"

// Builds the parameter table, fills it with defaults on the first init and replays it to the
// concrete effect on each one. The constructor only allocates zeroed cells, since virtual calls
// made there would not reach a derived class; init asks for flags, defaults and IDs instead. Edit
// and touch codes come in through handleCallback, messages go out through sendCallback, and
// updateEditor advances a counter for the editor to poll.
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "the parameter table must stay lock-free for the audio thread");

namespace {

// Any other mode starts with 0 channels, which checkProcessing refuses until setChannelConfig
// stores a usable pair.
int32_t initialChannels(int32_t channelMode) {
    if (channelMode == 2) return 2;
    if (channelMode == 1) return 1;
    return 0;
}

constexpr int32_t UPDATE_COUNTER_CYCLE = 1024;

}  // namespace

QNEffect::QNEffect(int32_t pluginType, int32_t channelMode, int32_t bankCount,
                   int32_t parameterCount, int32_t meterCount, int32_t clipCount)
    : pluginType(pluginType), channelMode(channelMode),
      // The table needs at least one bank and cannot have fewer than no parameters.
      bankCount(bankCount < 1 ? 1 : bankCount),
      parameterCount(parameterCount < 0 ? 0 : parameterCount), meterCount(meterCount),
      clipCount(clipCount), inputCount(initialChannels(channelMode)),
      outputCount(initialChannels(channelMode)) {
    // this-> picks the clamped member, as the bare name is the raw argument. With 3 banks and 10
    // parameters the table has 5 * 10 = 50 cells.
    const size_t rows = static_cast<size_t>(this->bankCount) + 2;
    parameterValues.reset(
        new std::atomic<float>[rows * static_cast<size_t>(this->parameterCount)]());
}

QNEffect::~QNEffect() = default;

void QNEffect::init() {
    if (!initialized) {
        if ((getFlags() & EFFECT_UNDO) != 0 && !stateHistory) {
            stateSize = getStateSize();
            const size_t slots = HISTORY_SLOTS + 1;
            stateHistory.reset(new uint8_t[slots * static_cast<size_t>(stateSize)]());
        }
        for (int32_t bank = 0; bank < bankCount; ++bank) {
            for (int32_t i = 0; i < parameterCount; ++i) {
                setTableValue(bank, i, getParameterDefaultFromBank(i, bank));
            }
        }
        // emplace keeps an ID that is already present: the lower index wins.
        for (int32_t i = 0; i < parameterCount; ++i)
            parameterIndexByID.emplace(getParameterID(i), i);
        // Set once the table is filled, because getParameter returns 0 until then. deinit leaves
        // it set, so a deinit/init cycle keeps the user's values.
        initialized = true;
    }
    // The effect hears of the init first, then of its parameters, and last of the processing
    // reset.
    updateEffect(UPDATE_INIT, 0);
    // -1 is never a stored value, so every parameter is pushed again.
    for (int32_t i = 0; i < parameterCount; ++i) {
        setTableValue(lastAppliedRow(), i, -1.0f);
        updateParameter(i);
    }
    resetProcessing();
}

void QNEffect::deinit() {
    updateEffect(UPDATE_DEINIT, 0);
}

bool QNEffect::handleCallback(int32_t code, int32_t index, float, void*, int32_t) {
    switch (code) {
    case CALLBACK_BEGIN_EDIT:
        beginEdit(index);
        return true;
    case CALLBACK_END_EDIT:
        endEdit(index);
        return true;
    case CALLBACK_TOUCH:
        touchParameter(index);
        return true;
    case CALLBACK_RELEASE:
        releaseParameter(index);
        return true;
    default:
        return false;
    }
}

void QNEffect::setCallback(void* data, QNCallbackFunction function) {
    callbackData = data;
    callbackFunction = function;
}

bool QNEffect::sendCallback(int32_t code, int32_t index, float value, void* data,
                            int32_t dataSize) {
    if (callbackFunction == nullptr) return false;
    return callbackFunction(callbackData, code, index, value, data, dataSize);
}

int32_t QNEffect::getUpdateCounter() {
    return updateCounter.load(std::memory_order_relaxed);
}

void QNEffect::updateEditor() {
    const int32_t next = updateCounter.load(std::memory_order_relaxed) + 1;
    // After 1023 comes 0, so a poller has to look for a different count, not a larger one.
    updateCounter.store(next >= UPDATE_COUNTER_CYCLE ? 0 : next, std::memory_order_relaxed);
}

void QNEffect::updateEffect(int32_t, int32_t) {}

int32_t QNEffect::getParameterLayout(int32_t, int32_t, int32_t*) {
    return 0;
}
