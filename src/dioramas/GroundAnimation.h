// The ground visual of a land piece or a group land piece: passes the production fill and the z range of
// the group to the ground shader through the renderer's property block, and reports the renderer's z extent.
// Land kinds with a ground of their own derive from it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <glm/vec2.hpp>

namespace platform {
class MeshRenderer;
}

namespace Agrimo {

class GroundAnimation : public platform::Component {
public:
    // --- Authored
    platform::Handle<platform::MeshRenderer> mesh;

    // Shader property ids of "_Fill" (progress of the cycle, 0..1) and "_Fill_Clamp" (smallest, largest world
    // z of the whole group, so that every piece of a group shows one common sweep).
    static int Fill();
    static int FillClamp();

    // Smallest / largest world z of the renderer's bounds (0 without a renderer).
    virtual float MinZ() const;
    virtual float MaxZ() const;
    virtual float CurrentValue() const { return _currentValue; }
    virtual void SetCurrentValue(float value);
    virtual void UpdateClampValue(const glm::vec2& value);

protected:
    void OnCreate() override;

    platform::MaterialPropertyBlock PropBlock;

private:
    float _currentValue = 0.f;
};

}  // namespace Agrimo
