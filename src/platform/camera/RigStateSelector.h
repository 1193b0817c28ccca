// Chooses the live camera rig from an animator's states: each mapped state names a rig, and entering that
// state enables its rig and disables the other mapped rigs, so the brain blends to it. Triggers of the
// animator thus switch views; states without a rig leave the choice as it is. Rigs not mapped here keep
// competing by priority.
#pragma once

#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class RigStateSelector : public Component {
public:
    // The animator whose states select; without one, the Animator on this object.
    void SetAnimator(Handle<Animator> animator);
    Handle<Animator> GetAnimator() const;

    // Maps a state to a rig; mapping a state again replaces its rig. Applies at once if the state plays.
    void Map(std::string state, Handle<VirtualCamera> rig);
    // The rig of the state entered last, or empty.
    Handle<VirtualCamera> SelectedRig() const { return selected_; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Select(std::string_view state);

    Handle<Animator> animator_;
    Handle<Animator> subscribed_;
    SubscriptionId subscription_ = 0;
    std::vector<std::pair<std::string, Handle<VirtualCamera>>> map_;
    Handle<VirtualCamera> selected_;
};

}  // namespace platform
