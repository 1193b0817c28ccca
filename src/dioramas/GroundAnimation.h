// The ground visual of a land piece or a group land piece: passes the production fill and the z range of
// the group to the ground shader, and reports the renderer's z extent. Inside a group the renderer reads the
// group's shared values, so one write per frame moves every member's sweep. Land kinds with a ground of their
// own derive from it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <glm/vec2.hpp>

#include <memory>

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
    // The group's fill while following a group's values, else the one last set here.
    virtual float CurrentValue() const;
    virtual void SetCurrentValue(float value);
    virtual void UpdateClampValue(const glm::vec2& value);

    // Follows a group's shared "_Fill" and "_Fill_Clamp" from now on; null stops following and keeps the
    // values last shown.
    virtual void FollowGroupValues(std::shared_ptr<const platform::MaterialPropertyBlock> values);

protected:
    void OnCreate() override;
    const platform::MaterialPropertyBlock* GroupValues() const { return groupValues_.get(); }

    platform::MaterialPropertyBlock PropBlock;

private:
    // Writes the group's values into this ground's own block before it stops following them.
    void KeepShownValues();

    float _currentValue = 0.f;
    std::shared_ptr<const platform::MaterialPropertyBlock> groupValues_;
};

}  // namespace Agrimo
