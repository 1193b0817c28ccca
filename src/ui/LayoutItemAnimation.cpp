/*
 * Animates a layout item with a scale tween for its removal and a phased routine for its glide.
 * Each call of the routine does the work of its phase and returns the wait before the next call,
 * or nothing to finish. Between Leave and the end of Glide the item may hang outside its slot, so
 * the parent handle, not the scene hierarchy, ties the two together.
 */
#include "ui/LayoutItemAnimation.h"

#include "ui/UIManager.h"
#include "ui/UIRequests.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <glm/common.hpp>

#include <memory>
#include <optional>

namespace Agrimo {

void LayoutItemAnimation::Remove(std::function<void()> onEndAction) {
    // Set before the tween starts, so a Move whose routine begins during the shrink ends at once.
    _isRemoving = true;
    GetEngine()
        .GetService<platform::Tweens>()
        .Scale(GetSceneObject(), glm::vec3(0.f), RemoveDuration)
        .SetEase(platform::Ease::InBack)
        .OnComplete([end = std::move(onEndAction)] {
            if (end) end();
        });
}

platform::SceneObject* LayoutItemAnimation::GlideParent() const {
    const auto* hud = UIManager::Instance();
    if (auto* panel = hud ? hud->UIRequests() : nullptr) return &panel->GetSceneObject();
    auto* slot = parent.Get();
    return slot ? &slot->GetSceneObject() : nullptr;
}

platform::RoutineHandle LayoutItemAnimation::Move(bool initialize, std::function<void()> onEndAction) {
    enum class Phase { Begin, Leave, Start, Glide };
    struct Glide {
        Phase phase = Phase::Begin;
        glm::vec3 start{0.f};
        float elapsed = 0.f;
    };
    // Each Move call has its own phase, start and clock, kept between frames by the routine's
    // lambda, so overlapping moves do not disturb each other's timing.
    auto glide = std::make_shared<Glide>();
    return StartRoutine(platform::Routine().Loop(
        [this, glide, initialize, end = std::move(onEndAction)]() -> std::optional<platform::Wait> {
            platform::SceneObject& item = GetSceneObject();
            auto* slot = parent.Get();
            if (!slot) {
                // The slot is gone (its card was destroyed): so is the item, wherever it hangs now.
                if (glide->phase != Phase::Begin) item.Destroy();
                // The end action is skipped here: it runs only for a glide that reached its slot.
                return std::nullopt;
            }
            switch (glide->phase) {
                case Phase::Begin:
                    if (_isRemoving) return std::nullopt;
                    glide->phase = Phase::Leave;
                    // The phase has already advanced, so the call after this wait enters at Leave;
                    // without the wait, control falls through to it at once.
                    if (initialize) return platform::Wait::Seconds(InitializeDelay);
                    [[fallthrough]];
                case Phase::Leave:
                    // Out of the layout group, which may now rearrange the slots under it.
                    if (auto* to = GlideParent()) item.SetParent(to, true);
                    glide->phase = Phase::Start;
                    return platform::Wait::Seconds(SettleDelay);
                case Phase::Start:
                    glide->start = item.GetTransform().Position();
                    glide->elapsed = 0.f;
                    glide->phase = Phase::Glide;
                    [[fallthrough]];
                case Phase::Glide:
                    if (glide->elapsed < GlideDuration) {
                        // The slot is read anew each frame, so a slot that moves again is followed.
                        const float t = glm::clamp(glide->elapsed / GlideDuration, 0.f, 1.f);
                        // t stays below 1 in this branch: 0.2 s into the 0.25 s glide puts the
                        // item 80% of the way from start to the slot's present position.
                        item.GetTransform().SetPosition(
                            glm::mix(glide->start, slot->GetTransform().Position(), t));
                        glide->elapsed += GetEngine().GetTime().DeltaTime();
                        return platform::Wait::Frame();
                    }
                    item.SetParent(&slot->GetSceneObject(), true);
                    // Closes the gap left by the last step, since the blend above stops short of t
                    // = 1.
                    item.GetTransform().SetLocalPosition(glm::vec3(0.f));
                    if (end) end();
                    return std::nullopt;
            }
            return std::nullopt;
        }));
}

}  // namespace Agrimo
