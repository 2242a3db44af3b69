// SPDX-License-Identifier: ISC
#include "HostedPlugin.h"

namespace vodrin::host {

// Maps each PluginFormat to a string literal that callers need not free. Both switches name every
// enumerator and have no default, so a value outside the enum falls through to "?" rather than
// null.
const char* formatTitle(PluginFormat format) {
    switch (format) {
    case PluginFormat::vst2:
        return "VST 2.4";
    case PluginFormat::vst3:
        return "VST3";
    case PluginFormat::lv2:
        return "LV2";
    case PluginFormat::clap:
        return "CLAP";
    }
    return "?";
}

const char* formatWord(PluginFormat format) {
    switch (format) {
    case PluginFormat::vst2:
        return "vst2";
    case PluginFormat::vst3:
        return "vst3";
    case PluginFormat::lv2:
        return "lv2";
    case PluginFormat::clap:
        return "clap";
    }
    return "?";
}

}  // namespace vodrin::host
