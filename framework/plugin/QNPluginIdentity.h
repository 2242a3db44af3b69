// SPDX-License-Identifier: ISC
// What a plug-in is called and how hosts tell it apart, declared once by the
// effect library beside its factory createQNEffect. Every format adapter
// reports these same values in its own terms.
#pragma once

#include <cstdint>

// The kind tag an effect is created with; the framework only stores it.
constexpr int32_t PLUGIN_TYPE_EFFECT = 2;
// Channel mode 0 presets no channel counts: the plug-in core negotiates them.
constexpr int32_t CHANNEL_MODE_NEGOTIATED = 0;

// A four-character code with the first character in the most significant byte.
constexpr int32_t qn_fourCC(char a, char b, char c, char d) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

struct QNPluginIdentity {
    const char* name;         // "vodrin filter": the name hosts list
    const char* vendor;       // "zorvan"
    const char* product;      // "zorvan vodrin filter"
    int32_t version;          // the vendor version, 1000 for 1.0.0.0
    const char* versionText;  // the same version as text, "1.0.0"
    int32_t uniqueID;         // four-character code, unique among the vendor's plug-ins
    const char* uri;          // the plug-in's URI for formats that name plug-ins by URI
    uint8_t classID[16];      // the class identifier for formats that name classes by 16 bytes
    int32_t pluginType;       // handed to createQNEffect: PLUGIN_TYPE_EFFECT
    int32_t channelMode;      // handed to createQNEffect: CHANNEL_MODE_NEGOTIATED
    // The class identifier of the plug-in's edit controller, for formats
    // (VST3) that describe the controller as a class of its own. Like
    // classID it never changes once released: hosts find saved plug-ins by it.
    // An identity that is built as no such format may leave it out.
    uint8_t controllerClassID[16] = {};
    // The plug-in's ID in reverse-domain form ("com.vendor.plug-in") for
    // formats that name plug-ins so (CLAP). Hosts store it in projects: it
    // never changes once released. Null for an identity built as no such format.
    const char* reverseDomainID = nullptr;
};

// The identity of the effect this module is built with; each effect library
// defines it next to createQNEffect.
const QNPluginIdentity& getQNPluginIdentity();

// The host-facing class of a plug-in, decided by its category bits.
enum class QNPluginClass : int32_t {
    EFFECT,       // none of the bits below
    ROOM,         // CATEGORY_REVERB or CATEGORY_DELAY
    SPATIALISER,  // CATEGORY_SPATIALISER
    GENERATOR,    // CATEGORY_GENERATOR
    ANALYSIS,     // CATEGORY_ANALYSIS
    RESTORATION,  // CATEGORY_RESTORATION
    MASTERING,    // CATEGORY_MASTERING
};

// The first matching class in the order of the enumeration above (room first).
QNPluginClass qn_pluginClassOf(int32_t categories);
