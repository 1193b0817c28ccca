// The members of a diorama group in the order they joined. The entry of a member that leaves stays empty
// until the list is compacted, so that leaving costs the same for any group size; each member keeps its
// place in the list, so finding it costs nothing either.
#pragma once

#include "platform/core/Handle.h"

#include <cstddef>
#include <vector>

class Diorama;

namespace Agrimo {

class GroupMembers {
public:
    // The live members in join order.
    std::vector<Diorama*> All() const;
    std::size_t Count() const { return count_; }
    bool Contains(const Diorama& diorama) const { return SlotOf(diorama) < list_.size(); }
    Diorama* First() const;
    void Append(Diorama& diorama);
    // Empties the member's entry; false for a non-member.
    bool Remove(Diorama& diorama);
    // Forgets every member without telling them (they have been moved on already).
    void Clear();

private:
    // The member's place in the list, or the list's size for a non-member.
    std::size_t SlotOf(const Diorama& diorama) const;
    void Compact();

    std::vector<platform::Handle<Diorama>> list_;
    std::size_t count_ = 0;
    mutable std::size_t firstLive_ = 0;
};

}  // namespace Agrimo
