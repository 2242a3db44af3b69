// SPDX-License-Identifier: ISC
// The groups of checks; each runs in its own child process.
#pragma once

#include "CheckContext.h"

namespace vodrin::validate {

void runLifecycleChecks(CheckContext& context);   // open/close, queries, other opcodes
void runIdentityChecks(CheckContext& context);    // names, limits, flags
void runProcessingChecks(CheckContext& context);  // rates, blocks, precision, silence, denormals
void runLatencyChecks(CheckContext& context);     // reported against measured delay
void runSplitChecks(CheckContext& context);       // block splits, determinism, in-place
void runParameterChecks(CheckContext& context);   // values, texts, automation
void runStateChecks(CheckContext& context);       // chunks
void runTransportChecks(CheckContext& context);   // suspend, resume, rate changes
void runEditorChecks(CheckContext& context);      // X11 editor
void runAllocChecks(CheckContext& context);       // heap and locks on the audio thread
void runSequenceChecks(CheckContext& context);    // seeded random call sequences
void runThreadChecks(CheckContext& context);      // process, control and editor threads at once

}  // namespace vodrin::validate
