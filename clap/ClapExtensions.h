// SPDX-License-Identifier: ISC
// The C tables the host calls through: the clap_plugin functions and every
// extension we offer ("clap.audio-ports", "clap.params", "clap.state",
// "clap.latency", "clap.render", and with an editor "clap.gui",
// "clap.timer-support", "clap.posix-fd-support"). Each function finds its
// instance and catches everything the core throws, answering as a refusal.
// No "clap.note-ports": an effect without note ports is an audio effect.
#pragma once

#include "Clap.h"

namespace clapadapter {

// Fills the function pointers of an instance's clap_plugin (not desc, not plugin_data).
void fillPluginTable(clap::clap_plugin& plugin);

// The table of an extension we offer, or null; static, so it lives as long as the module.
const void* pluginExtension(const char* id, bool hasEditor);

}  // namespace clapadapter
