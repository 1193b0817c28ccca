// Controls a whole subtree of UI at once: fades it (alpha multiplies down nested groups), makes its buttons
// non-interactable, or lets pointer rays pass through it. Only groups that are enabled on active objects
// count; a group with ignoreParentGroups stops the groups above it from applying.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class SceneObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    // False: nothing in the subtree is hit by a UI raycast, so presses reach what lies behind it.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on this object and above it.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);
};

}  // namespace platform
