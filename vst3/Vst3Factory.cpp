// SPDX-License-Identifier: ISC
// The module's entry points and its factory: two classes, the audio module
// (component and processor in one) and its edit controller.
#include <atomic>
#include <cstring>

#include "QNPlugin.h"
#include "Vst3Base.h"
#include "Vst3ClassIds.h"
#include "Vst3EditController.h"
#include "Vst3Ids.h"
#include "Vst3Object.h"
#include "Vst3Processor.h"
#include "Vst3Text.h"

namespace vst3adapter {

using namespace vst3;

namespace {

// Lets a host list the two classes and make them by their 16-byte ids. GetPluginFactory hands out
// one static factory; its three class-info methods go through startClassInfo for the index check,
// the clearing and the shared fields, then add their own texts. createInstance compares against
// the same id functions the listing uses, so an id read from the list can be passed back to it. In
// the helpers index 0 is the audio module and any other index the controller, so a further class
// means changing the count, the helpers and createInstance together.
constexpr int32 CLASS_COUNT = 2;

class Vst3Factory final : public IPluginFactory3 {
public:
    tresult queryInterface(TUIDPtr iid, void** obj) override {
        // Offers hold a void*, so the pointer is given its interface type first. Each factory
        // interface extends the one before it, so one address serves all four ids.
        IPluginFactory3* factory = this;
        return answerQuery(*this, iid, obj,
                           {{FUnknown_iid, factory},
                            {IPluginFactory_iid, factory},
                            {IPluginFactory2_iid, factory},
                            {IPluginFactory3_iid, factory}});
    }
    // The factory lives as long as the module; the count only tells hosts' references apart.
    uint32 addRef() override { return ++references; }
    uint32 release() override { return --references; }

    tresult getFactoryInfo(PFactoryInfo* info) override {
        if (info == nullptr) return kInvalidArgument;
        // Fields not set below, such as the URL and e-mail, stay empty strings.
        std::memset(info, 0, sizeof *info);
        copyToField(info->vendor, sizeof info->vendor, getQNPluginIdentity().vendor);
        info->flags = kUnicode;
        return kResultOk;
    }

    int32 countClasses() override { return CLASS_COUNT; }

    tresult getClassInfo(int32 index, PClassInfo* info) override {
        if (!startClassInfo(index, info)) return kInvalidArgument;
        copyToField(info->name, sizeof info->name, getQNPluginIdentity().name);
        return kResultOk;
    }

    tresult getClassInfo2(int32 index, PClassInfo2* info) override {
        if (!startClassInfo(index, info)) return kInvalidArgument;
        const QNPluginIdentity& identity = getQNPluginIdentity();
        copyToField(info->name, sizeof info->name, identity.name);
        copyToField(info->subCategories, sizeof info->subCategories, subCategories(index));
        copyToField(info->vendor, sizeof info->vendor, identity.vendor);
        copyToField(info->version, sizeof info->version, identity.versionText);
        copyToField(info->sdkVersion, sizeof info->sdkVersion, SDK_VERSION_TEXT);
        return kResultOk;
    }

    tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override {
        if (!startClassInfo(index, info)) return kInvalidArgument;
        const QNPluginIdentity& identity = getQNPluginIdentity();
        // The wide fields are measured in UTF-16 units, 64, where sizeof would give 128 bytes.
        copyToUtf16(info->name, 64, identity.name);
        copyToField(info->subCategories, sizeof info->subCategories, subCategories(index));
        copyToUtf16(info->vendor, 64, identity.vendor);
        copyToUtf16(info->version, 64, identity.versionText);
        copyToUtf16(info->sdkVersion, 64, SDK_VERSION_TEXT);
        return kResultOk;
    }

    tresult createInstance(TUIDPtr cid, TUIDPtr iid, void** obj) override {
        // Checked alone so that *obj can be cleared before the ids are looked at; a failure after
        // that leaves the caller null, not a stale pointer.
        if (obj == nullptr) return kInvalidArgument;
        *obj = nullptr;
        if (cid == nullptr || iid == nullptr) return kInvalidArgument;
        try {
            // Vst3Processor reaches FUnknown through several interfaces, so a cast has to name one
            // of them.
            FUnknown* made = nullptr;
            if (uidEquals(cid, processorClassId()))
                made = static_cast<IComponent*>(new Vst3Processor());
            else if (uidEquals(cid, controllerClassId()))
                made = static_cast<IEditController*>(new Vst3EditController());
            else
                return kNoInterface;
            // The caller's reference comes from the query; ours from creation goes.
            tresult answer = made->queryInterface(iid, obj);
            // For the processor the count is 1 after new, 2 after a successful query and 1 again
            // here. If the query fails, this release takes it from 1 to 0 and deletes the object.
            made->release();
            return answer;
        } catch (...) {
            // No exception may cross into the host; the processor's runtime_error for a missing
            // effect ends here too.
            return kOutOfMemory;
        }
    }

    tresult setHostContext(FUnknown*) override { return kResultOk; }

private:
    // Clears info and fills what every form of a class's info holds; false
    // for an index of no class or no info.
    template <typename Info>
    static bool startClassInfo(int32 index, Info* info) {
        // The helpers take any index but 0 for the controller, so -1 and 2 must be stopped here.
        if (info == nullptr || index < 0 || index >= CLASS_COUNT) return false;
        std::memset(info, 0, sizeof *info);
        std::memcpy(info->cid, classId(index).bytes, 16);
        info->cardinality = kManyInstances;
        copyToField(info->category, sizeof info->category, category(index));
        return true;
    }
    static Uid classId(int32 index) {
        return index == 0 ? processorClassId() : controllerClassId();
    }
    static const char* category(int32 index) {
        return index == 0 ? AUDIO_MODULE_CATEGORY : CONTROLLER_CATEGORY;
    }
    static const char* subCategories(int32 index) {
        // The effect's categories are its class's; made once to ask.
        if (index != 0) return "";
        // The initialiser runs once, and concurrent first callers wait for it. The plug-in is gone
        // when the lambda returns, so the text must not belong to it.
        static const char* const texts = []() -> const char* {
            try {
                std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
                return subCategoriesOf(plugin != nullptr ? plugin->getEffect().getCategories() : 0);
            } catch (...) {
                // Caught inside the initialiser, so this answer is kept; an exception leaving it
                // would make the next call try again.
                return "Fx";
            }
        }();
        return texts;
    }

    std::atomic<uint32> references{0};
};

Vst3Factory& theFactory() {
    static Vst3Factory factory;
    return factory;
}

std::atomic<int> moduleEntries{0};

}  // namespace

}  // namespace vst3adapter

extern "C" {

__attribute__((visibility("default"))) vst3::IPluginFactory* GetPluginFactory() {
    vst3adapter::Vst3Factory& factory = vst3adapter::theFactory();
    factory.addRef();
    return &factory;
}

// Nothing needs setting up per load; the count only pairs entries with exits.
__attribute__((visibility("default"))) bool ModuleEntry(void*) {
    ++vst3adapter::moduleEntries;
    return true;
}

__attribute__((visibility("default"))) bool ModuleExit() {
    // An exit without an entry leaves the count at 0 and still succeeds.
    if (vst3adapter::moduleEntries > 0) --vst3adapter::moduleEntries;
    return true;
}
}
