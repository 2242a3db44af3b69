// SPDX-License-Identifier: ISC
// What the filter is called and how hosts tell it apart, in every format.
#include "QNPluginIdentity.h"

namespace {

const QNPluginIdentity FILTER_IDENTITY = {
    "vodrin filter",
    "zorvan",
    "zorvan vodrin filter",
    1000,
    "1.0.0",
    qn_fourCC('h', 'z', 'q', 'k'),
    "urn:zorvan:vodrin-filter",
    // "zorvan vodrin fl": sixteen bytes that are the filter's alone.
    {'z', 'o', 'r', 'v', 'a', 'n', ' ', 'v', 'o', 'd', 'r', 'i', 'n', ' ', 'f', 'l'},
    PLUGIN_TYPE_EFFECT,
    CHANNEL_MODE_NEGOTIATED,
    // "zorvan vodrin fc": the filter's edit controller.
    {'z', 'o', 'r', 'v', 'a', 'n', ' ', 'v', 'o', 'd', 'r', 'i', 'n', ' ', 'f', 'c'},
    "com.zorvan.vodrin-filter",
};

}  // namespace

const QNPluginIdentity& getQNPluginIdentity() {
    return FILTER_IDENTITY;
}
