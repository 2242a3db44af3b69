// SPDX-License-Identifier: ISC
// What the plug-in's own VST3 objects share: interface queries answered from
// the list of interfaces an object offers, and the reference count of an
// object made with new, which starts at its creator's reference and deletes
// the object with the last release.
#pragma once

#include <atomic>
#include <initializer_list>

#include "Vst3Base.h"

namespace vst3adapter {

// One interface id an object answers to, and the object seen as that interface.
struct OfferedInterface {
    const vst3::Uid& iid;
    void* as;
};

// Sets *obj to the first offer whose id is iid and adds the caller's
// reference; null and kNoInterface when none is.
template <typename Object>
vst3::tresult answerQuery(Object& object, vst3::TUIDPtr iid, void** obj,
                          std::initializer_list<OfferedInterface> offers) {
    if (obj == nullptr) return vst3::kInvalidArgument;
    for (const OfferedInterface& offer : offers) {
        if (vst3::uidEquals(iid, offer.iid)) {
            *obj = offer.as;
            object.addRef();
            return vst3::kResultOk;
        }
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}

// Object derives from its interfaces through this class (their order is its
// base order) and makes it a friend, so that the last release can delete it.
template <typename Object, typename... Interfaces>
class Vst3RefCounted : public Interfaces... {
public:
    vst3::uint32 addRef() override { return ++references; }
    vst3::uint32 release() override {
        const vst3::uint32 left = --references;
        if (left == 0) delete static_cast<Object*>(this);
        return left;
    }

protected:
    Vst3RefCounted() = default;
    ~Vst3RefCounted() = default;

private:
    std::atomic<vst3::uint32> references{1};
};

}  // namespace vst3adapter
