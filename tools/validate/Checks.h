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

// The same groups for plug-ins of the other formats, through the
// format-neutral host; identity holds each format's own interface checks.
void runHostedLifecycleChecks(CheckContext& context);
void runHostedIdentityChecks(CheckContext& context);  // VST3 or LV2 interface checks
void runHostedProcessingChecks(CheckContext& context);
void runHostedLatencyChecks(CheckContext& context);
void runHostedSplitChecks(CheckContext& context);
void runHostedParameterChecks(CheckContext& context);
void runHostedStateChecks(CheckContext& context);
void runHostedTransportChecks(CheckContext& context);
void runHostedEditorChecks(CheckContext& context);
void runHostedSequenceChecks(CheckContext& context);
void runHostedThreadChecks(CheckContext& context);
// The alloc group's measurement for the other formats (the group itself
// re-runs the validator with the probe preloaded).
void measureHostedAllocations(CheckContext& context);
void runVst3InterfaceChecks(CheckContext& context);
void runLv2InterfaceChecks(CheckContext& context);
void runClapInterfaceChecks(CheckContext& context);

}  // namespace vodrin::validate
