// SPDX-License-Identifier: ISC
#include "Lv2UridTable.h"

namespace vodrin::host {

namespace {

LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<Lv2UridTable*>(handle)->map(uri);
}

const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<Lv2UridTable*>(handle)->unmap(urid);
}

}  // namespace

Lv2UridTable::Lv2UridTable() {
    // The handle is this table's own address, so a copied table's features would still call into
    // the first one.
    map_ = {this, mapCallback};
    unmap_ = {this, unmapCallback};
}

LV2_URID Lv2UridTable::map(const char* uri) {
    if (uri == nullptr) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = ids_.find(uri);
    if (found != ids_.end()) return found->second;
    uris_.emplace_back(uri);
    // Counted after the append, so the first URI gets 1 and 0 stays free to mean no URID.
    const LV2_URID id = static_cast<LV2_URID>(uris_.size());
    ids_.emplace(uri, id);
    return id;
}

const char* Lv2UridTable::unmap(LV2_URID urid) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (urid == 0 || urid > uris_.size()) return nullptr;
    // The pointer outlives the lock: no entry is removed or changed, and appending to a deque
    // moves none.
    return uris_[urid - 1].c_str();
}

}  // namespace vodrin::host
