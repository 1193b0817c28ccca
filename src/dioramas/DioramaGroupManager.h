// Decides which dioramas form a group: whenever a diorama comes to rest on the grid, or a group hands back
// members that no longer touch its first one, it finds the whole connected set of that land kind on the
// grid and makes it one group (the group one of them is in already, or a new one from the pool). Parent of
// every group and of every diorama that left its group.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

#include <vector>

class Diorama;

namespace Agrimo {

class DioramaGroup;
class GridManager;

class DioramaGroupManager : public platform::Component, public platform::GlobalInstance<DioramaGroupManager> {
public:
    // --- Authored
    platform::TemplateRef groupPrefab;  // its root carries a DioramaGroup

    // Every diorama of the start's land kind connected to it through side neighbours on the current farm's
    // grid, breadth first, the start first (also when it occupies no tile).
    static std::vector<Diorama*> GetAllConnectedDioramas(Diorama& diorama);
    // Makes the connected set of diorama one group.
    void TryMergeDiorama(Diorama& diorama);

    // The groups currently handed out by this manager, in the order they were handed out.
    std::vector<DioramaGroup*> Groups() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class DioramaGroup;

    void MergeDioramas(const std::vector<Diorama*>& dioramas);
    void Forget(DioramaGroup& group);
    // The group whose members, with diorama, are diorama's whole connected set: all its neighbours of its
    // kind are in that one group. Only known while every piece on the grid is in the group of its set.
    DioramaGroup* SoleNeighbourGroup(Diorama& diorama) const;

    // In the order the groups were handed out (never address order, so that every walk over the groups
    // is the same from run to run).
    std::vector<platform::Handle<DioramaGroup>> _currentGroups;
    // A piece may stand on the grid outside the group of its connected set (pieces placed before this
    // manager existed, or a merge that could make no group): then every merge searches the whole set.
    bool _mayHaveLoosePieces = false;
};

}  // namespace Agrimo
