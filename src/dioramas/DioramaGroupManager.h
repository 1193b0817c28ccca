// Decides which dioramas form a group: whenever a diorama comes to rest on the grid, or a group hands back
// members that no longer touch its first one, it finds the whole connected set of that land kind on the
// grid and makes it one group (the group one of them is in already, or a new one from the pool). Parent of
// every group and of every diorama that left its group.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

#include <unordered_set>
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

    // The groups currently handed out by this manager.
    std::vector<DioramaGroup*> Groups() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class DioramaGroup;

    void MergeDioramas(const std::vector<Diorama*>& dioramas);
    void Forget(DioramaGroup& group);

    std::unordered_set<platform::Handle<DioramaGroup>> _currentGroups;
};

}  // namespace Agrimo
