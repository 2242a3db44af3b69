// SPDX-License-Identifier: ISC
// Runs ardour-session.sh (this folder) from a test: one plug-in in a headless
// Ardour session that renders a WAV, saves, reopens and reports the plug-in's
// parameters. Shared by every format's Ardour tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ardourtest {

struct SessionRequest {
    std::string format;   // "lxvst", "lv2" or "vst3"
    std::string plugin;   // the .so, the LV2 URI or the .vst3 bundle
    std::string lv2Path;  // a folder added to LV2_PATH (LV2 only; may be empty)
    std::string input;    // WAV played from time 0
    std::string output;   // the export: float WAV, same rate, channels and length
    // Ardour's n-th parameter (as text) or its label, to a value in the
    // plug-in's own units.
    std::vector<std::pair<std::string, double>> params;
    int block = 512;
    bool reload = false;  // reopen the saved session and report the parameters
    std::string keep;     // a folder that keeps the session and logs (empty: removed)
};

struct ReportedParameter {
    int index = -1;
    std::string label;
    double value = 0.0;
};

struct SessionResult {
    int exitCode = -1;
    std::string log;  // the harness's stderr (Ardour's own output on failure)
    std::vector<ReportedParameter> parameters;  // after reload
};

// ardour7-lua is installed.
bool ardourAvailable();

SessionResult runSession(const SessionRequest& request);

}  // namespace ardourtest
