// SPDX-License-Identifier: ISC
// Our declarations of the CLAP binary interface (version 1.1.6) for Linux
// x86_64, for the plug-in adapter and for our own CLAP host alike.
#pragma once

#include "ClapCore.h"
#include "ClapGui.h"
#include "ClapHostServices.h"
#include "ClapParams.h"
#include "ClapPorts.h"
#include "ClapProcess.h"
#include "ClapState.h"
