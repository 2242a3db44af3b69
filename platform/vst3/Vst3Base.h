// SPDX-License-Identifier: ISC
// The interfaces every VST3 object and module shares: reference counting and
// interface queries (FUnknown), initialisation (IPluginBase), the module's
// factory, byte streams, and the host's application, message and connection
// interfaces.
//
// Each interface is a class of pure virtual methods in the interface's slot
// order, base first, with no virtual destructor (one would take two slots and
// move every method after it). Destructors are protected: an object is only
// ever destroyed by its own release().
#pragma once

#include "Vst3Types.h"

namespace vst3 {

// Sets the binary contract through which a host finds, creates and talks to plug-in objects. The
// host gets the factory from the module's exported function, reads the class descriptions and has
// it create an object by class and interface identifier. It reaches further interfaces with
// queryInterface, brackets use with initialize and terminate, and gives up each reference with
// release. State travels through byte streams, and connected objects exchange messages carrying
// attribute lists.
class FUnknown {
public:
    // On success obj holds a reference that the caller must release.
    virtual tresult queryInterface(TUIDPtr iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    // Drops one reference and returns the remaining count. The caller must not use its pointer
    // afterwards, since the object may be gone.
    virtual uint32 release() = 0;

protected:
    ~FUnknown() = default;
};

class IPluginBase : public FUnknown {
public:
    // Comes before other use of the object and is paired with terminate. The context is the host's
    // object, which can be queried for IHostApplication.
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;

protected:
    ~IPluginBase() = default;
};

// Factory and class descriptions.
constexpr int32 kNoFlags = 0;
constexpr int32 kClassesDiscardable = 1 << 0;
constexpr int32 kLicenseCheck = 1 << 1;
constexpr int32 kComponentNonDiscardable = 1 << 3;
constexpr int32 kUnicode = 1 << 4;
// The largest int32, used as a cardinality to set no practical limit on instances.
constexpr int32 kManyInstances = 0x7FFFFFFF;
// A separate set for classFlags, so bit 0 here is unrelated to kClassesDiscardable in the
// factory's flags.
constexpr uint32 kDistributable = 1u << 0;
constexpr uint32 kSimpleModeSupported = 1u << 1;

struct PFactoryInfo {
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};

struct PClassInfo {
    uint8 cid[16];
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};

// The first 116 bytes match PClassInfo field for field; the additions bring the size to 440.
struct PClassInfo2 {
    uint8 cid[16];
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};

// Only name, vendor, version and sdkVersion become 16-bit text. The name thus takes 128 bytes and
// moves classFlags from 116 to 52 + 128 = 180, so this cannot be read as a PClassInfo2.
struct PClassInfoW {
    uint8 cid[16];
    int32 cardinality;
    char8 category[32];
    char16 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

static_assert(sizeof(PFactoryInfo) == 452, "PFactoryInfo size");
static_assert(offsetof(PFactoryInfo, url) == 64, "PFactoryInfo::url");
static_assert(offsetof(PFactoryInfo, email) == 320, "PFactoryInfo::email");
static_assert(offsetof(PFactoryInfo, flags) == 448, "PFactoryInfo::flags");
static_assert(sizeof(PClassInfo) == 116, "PClassInfo size");
static_assert(offsetof(PClassInfo, cardinality) == 16, "PClassInfo::cardinality");
static_assert(offsetof(PClassInfo, category) == 20, "PClassInfo::category");
static_assert(offsetof(PClassInfo, name) == 52, "PClassInfo::name");
static_assert(sizeof(PClassInfo2) == 440, "PClassInfo2 size");
static_assert(offsetof(PClassInfo2, classFlags) == 116, "PClassInfo2::classFlags");
static_assert(offsetof(PClassInfo2, subCategories) == 120, "PClassInfo2::subCategories");
static_assert(offsetof(PClassInfo2, vendor) == 248, "PClassInfo2::vendor");
static_assert(offsetof(PClassInfo2, version) == 312, "PClassInfo2::version");
static_assert(offsetof(PClassInfo2, sdkVersion) == 376, "PClassInfo2::sdkVersion");
static_assert(sizeof(PClassInfoW) == 696, "PClassInfoW size");
static_assert(offsetof(PClassInfoW, name) == 52, "PClassInfoW::name");
static_assert(offsetof(PClassInfoW, classFlags) == 180, "PClassInfoW::classFlags");
static_assert(offsetof(PClassInfoW, subCategories) == 184, "PClassInfoW::subCategories");
static_assert(offsetof(PClassInfoW, vendor) == 312, "PClassInfoW::vendor");
static_assert(offsetof(PClassInfoW, version) == 440, "PClassInfoW::version");
static_assert(offsetof(PClassInfoW, sdkVersion) == 568, "PClassInfoW::sdkVersion");

class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    // Valid indexes run from 0 to countClasses() - 1.
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and iid each point to 16 raw identifier bytes.
    virtual tresult createInstance(TUIDPtr cid, TUIDPtr iid, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

// New methods are appended in a derived interface, so the slots of IPluginFactory stay put and
// older callers keep working. A host asks for this version with queryInterface and falls back when
// refused.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// Byte streams (state).
constexpr int32 kIBSeekSet = 0;
constexpr int32 kIBSeekCur = 1;
// The offset counts from the end: pos -4 in a 100-byte stream lands at 96.
constexpr int32 kIBSeekEnd = 2;

class IBStream : public FUnknown {
public:
    // Can deliver fewer bytes than asked for, so a reader compares numBytesRead with numBytes.
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* pos) = 0;

protected:
    ~IBStream() = default;
};

// The host's side, handed to initialize().
class IHostApplication : public FUnknown {
public:
    // The caller provides room for 128 units of char16, that is 256 bytes.
    virtual tresult getName(char16* name) = 0;  // String128
    // Lets a plug-in obtain host-made objects such as an IMessage to send.
    virtual tresult createInstance(TUIDPtr cid, TUIDPtr iid, void** obj) = 0;

protected:
    ~IHostApplication() = default;
};

class IAttributeList : public FUnknown {
public:
    virtual tresult setInt(AttrID id, int64 value) = 0;
    virtual tresult getInt(AttrID id, int64* value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double* value) = 0;
    virtual tresult setString(AttrID id, const char16* text) = 0;
    // The size counts bytes, not characters: a char16[128] buffer is passed as 256.
    virtual tresult getString(AttrID id, char16* text, uint32 sizeInBytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    // Hands out a pointer to data the list holds, so the caller must not free it and should copy
    // what it needs to keep.
    virtual tresult getBinary(AttrID id, const void** data, uint32* sizeInBytes) = 0;

protected:
    ~IAttributeList() = default;
};

class IMessage : public FUnknown {
public:
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    // The list belongs to the message; the caller does not release it.
    virtual IAttributeList* getAttributes() = 0;

protected:
    ~IMessage() = default;
};

class IConnectionPoint : public FUnknown {
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    // Takes the same peer that was given to connect.
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

// The module's exported entry points.
extern "C" {
// The returned factory carries a reference that the caller releases.
typedef IPluginFactory* (*GetPluginFactoryProc)();
// On Linux the host calls this after loading the library and before asking for the factory; the
// exit function comes last, before unloading.
typedef bool (*ModuleEntryProc)(void* sharedLibraryHandle);
typedef bool (*ModuleExitProc)();
}

}  // namespace vst3
