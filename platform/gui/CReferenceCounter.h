// SPDX-License-Identifier: ISC
// Reference counting for kit objects: an object starts with one reference
// (its creator's); remember() adds one, forget() drops one and deletes the
// object when none is left.
#pragma once

namespace VSTGUI {

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;
    virtual ~CReferenceCounter() = default;

    void remember() { ++nbReference; }
    void forget() {
        if (--nbReference <= 0) delete this;
    }
    long getNbReference() const { return nbReference; }

private:
    long nbReference = 1;
};

}  // namespace VSTGUI
