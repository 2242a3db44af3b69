// The QNHelpers namespace: text and value conversion, and the DSP toolbox.
#pragma once

#include "QNHelpersText.h"
#include "QNHelpersDSP.h"
