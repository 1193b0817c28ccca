/*
 * Keeps members in join order with constant-time lookup. Append stores each diorama's index in the
 * diorama itself, and SlotOf accepts that index only if the entry there still points back to it.
 * Remove leaves a hole, and Compact closes the holes and rewrites the stored indices.
 */
#include "dioramas/GroupMembers.h"

#include "dioramas/Diorama.h"

namespace Agrimo {

namespace {
constexpr std::size_t kCompactMin = 16;
}  // namespace

std::vector<Diorama*> GroupMembers::All() const {
    std::vector<Diorama*> out;
    out.reserve(count_);
    for (std::size_t i = firstLive_; i < list_.size(); ++i) {
        if (Diorama* d = list_[i].Get()) out.push_back(d);
    }
    return out;
}

std::size_t GroupMembers::SlotOf(const Diorama& diorama) const {
    const std::size_t slot = diorama.groupSlot_;
    return slot < list_.size() && list_[slot].Get() == &diorama ? slot : list_.size();
}

void GroupMembers::Append(Diorama& diorama) {
    diorama.groupSlot_ = list_.size();
    list_.emplace_back(&diorama);
    ++count_;
}

// New entries go to the end, so a leading hole is never refilled and firstLive_ can stay past it
// between calls.
Diorama* GroupMembers::First() const {
    while (firstLive_ < list_.size() && !list_[firstLive_].Get()) ++firstLive_;
    return firstLive_ < list_.size() ? list_[firstLive_].Get() : nullptr;
}

bool GroupMembers::Remove(Diorama& diorama) {
    const std::size_t slot = SlotOf(diorama);
    if (slot == list_.size()) return false;
    list_[slot].Reset();
    --count_;
    // From 17 live entries, the ninth removal leaves 8, and 16 < 17 compacts.
    if (list_.size() > kCompactMin && count_ * 2 < list_.size()) Compact();
    return true;
}

void GroupMembers::Clear() {
    list_.clear();
    count_ = 0;
    firstLive_ = 0;
}

void GroupMembers::Compact() {
    std::vector<platform::Handle<Diorama>> live;
    live.reserve(count_);
    for (auto& h : list_) {
        Diorama* d = h.Get();
        if (!d) continue;
        d->groupSlot_ = live.size();
        live.push_back(std::move(h));
    }
    list_ = std::move(live);
    firstLive_ = 0;
}

}  // namespace Agrimo
