// SPDX-License-Identifier: ISC
#include "ClapHostedPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "HostError.h"

namespace vodrin::host {

using namespace clap;
using vodrin::claphost::ClapInputEvents;
using vodrin::claphost::ClapModule;
using vodrin::claphost::ClapPluginInstance;

namespace {

// Runs a CLAP plug-in behind the HostedPlugin calls and converts between its plain parameter
// ranges and 0 to 1. While the plug-in is active, set values wait in pending_ and go over with the
// next block, or in a flush when the queue is full or before prepare, release and state calls;
// while it is inactive they are flushed at once. pendingPlain_ holds the waiting value of each
// parameter, so that reads see it before the plug-in does. The queue, its count and these marks
// must be reset together, as blockDone and flushPending do.
constexpr size_t kEventsPerParameter = 16;
// Marks a parameter with nothing waiting. NaN can serve because the setters turn away values that
// are not finite; test for it with isnan.
constexpr double kNoValue = NAN;

// What follows the number in "800 Hz" or "6.0 dB (+ highs up)", or "" when
// the text does not start with a number and a space.
std::string unitWord(const std::string& text) {
    // strtod leaves end at the start when there is no number, which makes digits 0 below.
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    const size_t digits = static_cast<size_t>(end - text.c_str());
    // For "800 Hz" digits is 3, the character there is a space, and "Hz" is returned. "50%" has no
    // space and "800 " has nothing after it, so both give "".
    if (digits == 0 || digits + 1 >= text.size() || text[digits] != ' ') return "";
    return text.substr(digits + 1);
}

}  // namespace

ClapHostedPlugin::ClapHostedPlugin(const std::string& path) : path_(path) {
    try {
        clap_ = std::make_unique<ClapPluginInstance>(ClapModule::open(path));
    } catch (const std::exception& e) {
        // Turns what loading throws into HostError, so that callers have one type to catch.
        throw HostError(std::string("cannot load CLAP plug-in ") + e.what());
    }
    parameters_ = clap_->parameters();
    pendingPlain_ = std::make_unique<std::atomic<double>[]>(parameters_.size());
    // Must be filled before the first read: a plain 0.0 here would pass for a waiting value of
    // zero.
    for (size_t i = 0; i < parameters_.size(); ++i) pendingPlain_[i] = kNoValue;
    // Room for many values between blocks: setting them allocates nothing.
    pendingCapacity_ = std::max<size_t>(1, parameters_.size()) * kEventsPerParameter;
    pending_.reserve(pendingCapacity_);
    // The unit a host shows apart: what follows the number in every value
    // text of the parameter (at both ends of its range and its default).
    for (const clap_param_info& p : parameters_) {
        const std::string unit = unitWord(clap_->valueText(p.id, p.min_value));
        // A parameter that shows "100 Hz" at one end and "20 kHz" at the other has no common unit,
        // so its display keeps the whole text.
        const bool same = !unit.empty() && unitWord(clap_->valueText(p.id, p.max_value)) == unit &&
                          unitWord(clap_->valueText(p.id, p.default_value)) == unit;
        // An entry is added even when empty, so units_ and parameters_ share one index.
        units_.push_back(same ? unit : "");
    }
}

// The editor is closed while the instance is still whole. clap_ is set here, as a constructor that
// throws runs no destructor.
ClapHostedPlugin::~ClapHostedPlugin() {
    clap_->closeEditor();
}

int ClapHostedPlugin::latencySamples() {
    const uint32_t latency = clap_->latency();
    // A latency too large for int is reported as -1.
    return latency > 0x7fffffffu ? -1 : static_cast<int>(latency);
}

int ClapHostedPlugin::tailSamples() {
    const auto* tail = static_cast<const clap_plugin_tail*>(clap_->extension(CLAP_EXT_TAIL));
    // A plug-in without the tail extension counts as having no tail.
    if (tail == nullptr || tail->get == nullptr) return 0;
    const uint32_t samples = tail->get(clap_->plugin());
    // As for latency, -1 stands for a count beyond int; 0x7fffffff itself is still passed on.
    return samples > 0x7fffffffu ? -1 : static_cast<int>(samples);
}

bool ClapHostedPlugin::setDoublePrecision(bool doublePrecision) {
    // Only the switch to double can be refused; going back to single succeeds.
    if (doublePrecision && !supportsDouble()) return false;
    // CLAP chooses the sample size per buffer: nothing to set up again.
    doublePrecision_ = doublePrecision;
    return true;
}

void ClapHostedPlugin::setOffline(bool offline) {
    const auto* render = static_cast<const clap_plugin_render*>(clap_->extension(CLAP_EXT_RENDER));
    // The render extension is optional; without it the request has no effect and the caller is not
    // told.
    if (render != nullptr && render->set != nullptr)
        render->set(clap_->plugin(), offline ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
}

bool ClapHostedPlugin::prepare(double sampleRate, int maxBlockFrames) {
    // Written as a negated comparison so that a NaN rate is refused too; sampleRate <= 0.0 would
    // let it through.
    if (maxBlockFrames < 1 || !(sampleRate > 0.0)) return false;
    // Values left from an earlier prepared spell go over before the set-up changes.
    flushPending();
    rate_ = sampleRate;
    maxBlock_ = maxBlockFrames;
    // The smallest block is given as 1, so blocks of varying length up to maxBlock_ are covered.
    return clap_->prepare(rate_, 1, static_cast<uint32_t>(maxBlock_));
}

void ClapHostedPlugin::release() {
    // Values set after the last block have no further block to carry them, so they are handed over
    // now.
    flushPending();
    clap_->release();
}

// Shared by both sample types. It throws before the plug-in is called, so a refused block leaves
// the waiting values queued for the next one.
template <typename Sample>
void ClapHostedPlugin::checkBlock(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out,
                                  int frames) {
    if (!clap_->active()) throw HostError("the plug-in is not prepared");
    // Buffers may have more channels or frames than needed, but not fewer; a block of 0 frames
    // passes.
    if (frames < 0 || frames > maxBlock_ || in.channels() < inputCount() ||
        out.channels() < outputCount() || in.frames() < frames || out.frames() < frames)
        throw HostError("the buffers do not fit the plug-in's channels or the block");
}

// Empties the queue before looking at the status, so that values which went with a failed block
// are not sent again. With the marks gone, reads ask the plug-in once more.
void ClapHostedPlugin::blockDone(int32_t status) {
    pending_.clear();
    pendingCount_ = 0;
    for (size_t i = 0; i < parameters_.size(); ++i) pendingPlain_[i] = kNoValue;
    if (status == CLAP_PROCESS_ERROR)
        throw HostError("the plug-in's process call failed (CLAP_PROCESS_ERROR)");
}

void ClapHostedPlugin::process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) {
    checkBlock(in, out, frames);
    blockDone(
        clap_->process(in.pointers(), out.pointers(), static_cast<uint32_t>(frames), &pending_));
}

void ClapHostedPlugin::processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                                     int frames) {
    if (!supportsDouble()) throw HostError("the plug-in has no double-precision processing");
    checkBlock(in, out, frames);
    blockDone(clap_->processDouble(in.pointers(), out.pointers(), static_cast<uint32_t>(frames),
                                   &pending_));
}

HostedParameterInfo ClapHostedPlugin::parameterInfo(int index) {
    HostedParameterInfo info;
    // An unknown index gets the default-made info, not an error.
    if (!known(index)) return info;
    const clap_param_info& p = parameters_[static_cast<size_t>(index)];
    info.name = p.name;
    info.unit = units_[static_cast<size_t>(index)];
    info.id = std::to_string(p.id);
    const double span = p.max_value - p.min_value;
    // In a range of 20 to 220, a default of 70 gives 50 / 200 = 0.25. An empty range gives 0 and
    // avoids dividing by zero.
    info.defaultValue = span > 0.0 ? (p.default_value - p.min_value) / span : 0.0;
    // The span is the number of steps, one less than the positions: 0 to 3 gives 3 steps. The
    // upper limit also keeps the result within int.
    if ((p.flags & CLAP_PARAM_IS_STEPPED) != 0 && span >= 1.0 && span < 1e6)
        info.steps = static_cast<int>(std::lround(span));
    info.automatable = (p.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
    info.readOnly = (p.flags & CLAP_PARAM_IS_READONLY) != 0;
    info.bypass = (p.flags & CLAP_PARAM_IS_BYPASS) != 0;
    return info;
}

// Takes the waiting value first, then the plug-in's own, and the range's minimum when the plug-in
// gives none or one that is not finite. The index is not tested here, so callers must do that.
double ClapHostedPlugin::plainValue(int index) {
    const double set = pendingPlain_[static_cast<size_t>(index)].load();
    if (!std::isnan(set)) return set;
    double plain = parameters_[static_cast<size_t>(index)].default_value;
    if (!clap_->value(parameters_[static_cast<size_t>(index)].id, plain) || !std::isfinite(plain))
        return parameters_[static_cast<size_t>(index)].min_value;
    return plain;
}

double ClapHostedPlugin::parameter(int index) {
    if (!known(index)) return 0.0;
    const clap_param_info& p = parameters_[static_cast<size_t>(index)];
    const double span = p.max_value - p.min_value;
    // Also true for a NaN span, so the division below has a positive divisor.
    if (!(span > 0.0)) return 0.0;
    const double normalised = (plainValue(index) - p.min_value) / span;
    // A plug-in may report a value outside its stated range; the caller still gets 0 to 1.
    return std::isfinite(normalised) ? std::clamp(normalised, 0.0, 1.0) : 0.0;
}

// Common end of both setters. The index must be known and the value finite, since clamp does not
// catch NaN.
void ClapHostedPlugin::setPlain(int index, double plain) {
    const clap_param_info& p = parameters_[static_cast<size_t>(index)];
    plain = std::clamp(plain, p.min_value, p.max_value);
    if (!clap_->active()) {
        // Inactive: the main thread's flush hands it over at once.
        ClapInputEvents one;
        one.reserve(1);
        one.addValue(p.id, 0, plain);
        clap_->flush(&one);
        return;
    }
    // A full queue goes over in a flush first, so adding never allocates.
    if (pendingCount_ >= pendingCapacity_) flushPending();
    pending_.addValue(p.id, 0, plain);
    ++pendingCount_;
    // Must follow the flush above, which resets the marks. Setting a parameter twice between
    // blocks queues both events in order, while the mark keeps the later value.
    pendingPlain_[static_cast<size_t>(index)] = plain;
}

void ClapHostedPlugin::setParameter(int index, double normalised) {
    if (!known(index) || !std::isfinite(normalised)) return;
    const clap_param_info& p = parameters_[static_cast<size_t>(index)];
    normalised = std::clamp(normalised, 0.0, 1.0);
    double plain = p.min_value + normalised * (p.max_value - p.min_value);
    // In a stepped range of 0 to 3, 0.4 gives 1.2 and is rounded to 1.
    if ((p.flags & CLAP_PARAM_IS_STEPPED) != 0) plain = std::round(plain);
    setPlain(index, plain);
}

std::string ClapHostedPlugin::parameterDisplay(int index) {
    if (!known(index)) return "";
    std::string text =
        clap_->valueText(parameters_[static_cast<size_t>(index)].id, plainValue(index));
    const std::string& unit = units_[static_cast<size_t>(index)];
    const std::string spaced = " " + unit;
    // Cuts the unit only where it ends the text: "800 Hz" with unit "Hz" becomes "800". The size
    // test keeps the subtraction from wrapping round on shorter text.
    if (!unit.empty() && text.size() >= spaced.size() &&
        text.compare(text.size() - spaced.size(), spaced.size(), spaced) == 0)
        text.erase(text.size() - spaced.size());
    return text;
}

bool ClapHostedPlugin::setParameterFromText(int index, const std::string& text) {
    if (!known(index)) return false;
    double plain = 0.0;
    const clap_param_info& p = parameters_[static_cast<size_t>(index)];
    // Text the plug-in cannot read leaves the parameter as it was.
    if (!clap_->textValue(p.id, text, plain) || !std::isfinite(plain)) return false;
    // The plain value itself: a trip through the normalised value could
    // land a rounding away from it.
    setPlain(index, plain);
    return true;
}

void ClapHostedPlugin::flushPending() {
    // With nothing queued there are no marks to clear either, so the plug-in is not called.
    if (pending_.empty()) return;
    clap_->flush(&pending_);
    pending_.clear();
    pendingCount_ = 0;
    for (size_t i = 0; i < parameters_.size(); ++i) pendingPlain_[i] = kNoValue;
}

bool ClapHostedPlugin::hasState() {
    return clap_->extension(CLAP_EXT_STATE) != nullptr;
}

std::vector<uint8_t> ClapHostedPlugin::saveState() {
    // Values still waiting must reach the plug-in first, or the saved state would lack them.
    flushPending();
    std::vector<uint8_t> bytes;
    // Bytes written before a failure are dropped; the caller sees an empty state.
    if (!clap_->saveState(bytes)) return {};
    return bytes;
}

bool ClapHostedPlugin::restoreState(const std::vector<uint8_t>& state) {
    // Older values must go over before the load; left queued, they would overwrite the restored
    // state at the next block.
    flushPending();
    return clap_->loadState(state);
}

bool ClapHostedPlugin::hasEditor() {
    const auto* gui = static_cast<const clap_plugin_gui*>(clap_->extension(CLAP_EXT_GUI));
    // The last argument asks for an embedded window, not a floating one.
    return gui != nullptr && gui->is_api_supported != nullptr &&
           gui->is_api_supported(clap_->plugin(), CLAP_WINDOW_API_X11, false);
}

bool ClapHostedPlugin::openEditor(void* parent, int& width, int& height) {
    width = height = 0;
    // An editor already open is closed first, so calling again replaces it. On failure the sizes
    // stay 0.
    clap_->closeEditor();
    // The X11 window id arrives in the pointer's bits and is not an address to read from.
    if (!clap_->openEditor(reinterpret_cast<unsigned long>(parent))) return false;
    width = static_cast<int>(clap_->editorWidth());
    height = static_cast<int>(clap_->editorHeight());
    return true;
}

void ClapHostedPlugin::idleEditor() {
    // Without an open editor this does nothing, so it may be called regularly either way.
    if (clap_->editorOpen()) clap_->pumpMainThread(1);
}

}  // namespace vodrin::host
