// SPDX-License-Identifier: ISC
// The QNHelpers namespace: text and value conversion, and the DSP toolbox.
#pragma once

#include "QNHelpersDSP.h"
#include "QNHelpersText.h"
