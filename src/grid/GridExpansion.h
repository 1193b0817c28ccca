// A locked part of a farm's grid that the player opens for good with a tap once the level on its sign has
// been reached: its tiles unlock after a short reveal, its ground takes the open colour and sinks a little.
// Opening is free and each expansion opens on its own; the opened state is kept in its save record.
#pragma once

#include "core/SaveRecords.h"
#include "grid/Block.h"

#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/routines/Routine.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace platform {
class MeshRenderer;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class PropAnimation;

class GridExpansion : public Block {
public:
    using Data = GridExpansionData;

    // Added at run time to colliderGo while the expansion is locked; a press opens (or shakes) at once.
    class ExpansionListener : public platform::Component, public platform::PointerDownHandler {
    public:
        platform::Handle<GridExpansion> expansion;
        void OnPointerDown(const platform::PointerEventData& e) override;
    };

    // Local height of the ground once open.
    static constexpr float GroundPositionY = -0.15f;
    // Time between the press and the tiles unlocking, while the props shrink away.
    static constexpr float UnlockWait = 0.75f;
    // Shader property id of the ground's colour.
    static int Emission();

    // --- Authored
    std::int32_t levelToUnlock = 1;  // as shown on the sign: opens at zero-based level levelToUnlock - 1
    platform::Handle<platform::SceneObject> objectToHide;
    platform::Handle<platform::SceneObject> confettiFX;
    platform::Handle<platform::MeshRenderer> ground;
    glm::vec4 groundUnlockedColor{0.55f, 0.78f, 0.35f, 1.f};
    platform::Handle<platform::SceneObject> handCanvas;

    bool Unlocked() const { return _data && _data->isUnlocked; }
    // True from the accepted press until the tiles are free.
    bool IsUnlocking() const { return unlockRoutine_.IsRunning(); }
    // Keeps data (it lives in the save container); an open record opens at once without any show.
    void LoadData(Data& data);
    // The tutorial's pointer over this expansion.
    void ShowExpansion();

    // For the sign: the record was loaded while locked (whether its level is reached, the level shown);
    platform::Event<bool, std::int32_t> SignShown;
    // its level was reached while locked;
    platform::Event<> SignReady;
    // a press came before its level;
    platform::Event<> Refused;
    // the reveal ended and the ground is open.
    platform::Event<> Opened;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class ExpansionListener;

    bool LevelReached(std::int32_t level) const { return level >= levelToUnlock - 1; }
    void TryUnlock();
    void TryUpdateSign(std::int32_t level);
    void InstantUnlock();
    void UpdateGroundColor();
    void BeginUnlock();
    void FinishUnlock();

    Data* _data = nullptr;  // not owned: the record lives in the save container
    std::vector<platform::Handle<PropAnimation>> _propsToHide;  // the decorations that shrink away on opening
    platform::MaterialPropertyBlock _groundPropBlock;
    platform::Handle<ExpansionListener> _expansionListener;
    platform::RoutineHandle unlockRoutine_;
    platform::SubscriptionId levelSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace Agrimo
