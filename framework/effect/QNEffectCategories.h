// SPDX-License-Identifier: ISC
// Category bits an effect reports through getCategories. Format adapters turn
// them into their host's plug-in class (see QNPluginClass in QNPluginIdentity.h).
#pragma once

#include <cstdint>

constexpr int32_t CATEGORY_EQUALISER = 0x01;
constexpr int32_t CATEGORY_REVERB = 0x08;
constexpr int32_t CATEGORY_DELAY = 0x20;
constexpr int32_t CATEGORY_SPATIALISER = 0x200;
constexpr int32_t CATEGORY_GENERATOR = 0x400;
constexpr int32_t CATEGORY_ANALYSIS = 0x800;
constexpr int32_t CATEGORY_RESTORATION = 0x1000;
constexpr int32_t CATEGORY_MASTERING = 0x2000;
