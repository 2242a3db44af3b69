// SPDX-License-Identifier: ISC
#include "ClapBackend.h"

#include <cstring>

#include "QNPlugin.h"

namespace vodrin::formats {

using namespace clap;

ClapFormatInstance::ClapFormatInstance(std::shared_ptr<claphost::ClapModule> module)
    : clap(std::move(module)), converter(QNPlugin::create(nullptr)) {
    for (const clap_param_info& info : clap.parameters()) {
        if ((info.flags & CLAP_PARAM_IS_BYPASS) != 0)
            bypassId = info.id;
        else
            effectParameters.push_back(info);
    }
    // Room for many values between blocks: setting them allocates nothing.
    pending.reserve(256);
    clap.prepare(44100.0, 1, 1024);
}

ClapFormatInstance::~ClapFormatInstance() = default;

int ClapFormatInstance::inputCount() {
    return clap.inputChannels();
}

int ClapFormatInstance::outputCount() {
    return clap.outputChannels();
}

int ClapFormatInstance::parameterCount() {
    return static_cast<int>(effectParameters.size());
}

int ClapFormatInstance::latencySamples() {
    return static_cast<int>(clap.latency());
}

bool ClapFormatInstance::supportsDouble() {
    return clap.supportsDouble();
}

bool ClapFormatInstance::prepare(double sampleRate, int maxBlockFrames) {
    if (maxBlockFrames < 1) return false;
    return clap.prepare(sampleRate, 1, static_cast<uint32_t>(maxBlockFrames));
}

void ClapFormatInstance::release() {
    clap.release();
}

void ClapFormatInstance::process(float* const* in, float* const* out, int frames) {
    clap.process(in, out, frames > 0 ? static_cast<uint32_t>(frames) : 0u, &pending);
    pending.clear();
}

void ClapFormatInstance::processDouble(double* const* in, double* const* out, int frames) {
    clap.processDouble(in, out, frames > 0 ? static_cast<uint32_t>(frames) : 0u, &pending);
    pending.clear();
}

clap_id ClapFormatInstance::idOf(int index) const {
    if (index < 0 || index >= static_cast<int>(effectParameters.size())) return CLAP_INVALID_ID;
    return effectParameters[static_cast<size_t>(index)].id;
}

void ClapFormatInstance::setParameter(int index, double normalised) {
    const clap_id id = idOf(index);
    if (id == CLAP_INVALID_ID) return;
    pending.addValue(id, 0, converter->toPlain(index, static_cast<float>(normalised)));
}

void ClapFormatInstance::flushPending() {
    if (pending.empty()) return;
    clap.flush(&pending);
    pending.clear();
}

double ClapFormatInstance::parameter(int index) {
    flushPending();
    double plain = 0.0;
    if (!clap.value(idOf(index), plain)) return 0.0;
    return converter->toNormalised(index, plain);
}

std::string ClapFormatInstance::parameterText(int index) {
    flushPending();
    const clap_id id = idOf(index);
    double plain = 0.0;
    if (!clap.value(id, plain)) return "";
    std::string text = clap.valueText(id, plain);
    QNParameterInfo info;
    converter->getParameterInfo(index, info);
    const std::string suffix = std::string(" ") + info.unit;
    if (info.unit[0] != 0 && text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    return text;
}

std::vector<uint8_t> ClapFormatInstance::saveState() {
    flushPending();
    std::vector<uint8_t> bytes;
    if (!clap.saveState(bytes)) return {};
    return bytes;
}

bool ClapFormatInstance::restoreState(const std::vector<uint8_t>& state) {
    flushPending();
    return clap.loadState(state);
}

bool ClapFormatInstance::setBypass(bool on) {
    if (bypassId == CLAP_INVALID_ID) return false;
    pending.addValue(bypassId, 0, on ? 1.0 : 0.0);
    return true;
}

bool ClapFormatInstance::plainRange(int index, PlainRange& range) {
    if (idOf(index) == CLAP_INVALID_ID) return false;
    const clap_param_info& info = effectParameters[static_cast<size_t>(index)];
    range.minimum = info.min_value;
    range.maximum = info.max_value;
    range.defaultValue = info.default_value;
    // CLAP has no unit field: a host reads the unit in the value's text, after the number.
    double plain = 0.0;
    const std::string text = clap.value(info.id, plain) ? clap.valueText(info.id, plain) : "";
    char number[64] = {};
    converter->getValueText(index, converter->toNormalised(index, plain), number, 63);
    const size_t digits = std::strlen(number);
    range.unit = text.compare(0, digits, number) == 0 ? text.substr(digits) : text;
    if (!range.unit.empty() && range.unit[0] == ' ') range.unit.erase(0, 1);
    return true;
}

std::unique_ptr<FormatInstance> ClapFormatBackend::instantiate() {
    if (module == nullptr) module = claphost::ClapModule::open(path);
    return std::make_unique<ClapFormatInstance>(module);
}

std::unique_ptr<FormatBackend> makeClapBackend(const std::string& modulePath) {
    return std::make_unique<ClapFormatBackend>(modulePath);
}

}  // namespace vodrin::formats
