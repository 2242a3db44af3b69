// SPDX-License-Identifier: ISC
// All of our VST3 declarations.
#pragma once

#include "Vst3Base.h"
#include "Vst3Controller.h"
#include "Vst3Ids.h"
#include "Vst3Processing.h"
#include "Vst3Text.h"
#include "Vst3Types.h"
#include "Vst3Units.h"
#include "Vst3View.h"
