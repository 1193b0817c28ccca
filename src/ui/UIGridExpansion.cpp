/*
 * Swaps a sign's locked and unlocked images and animates it, with a repeating scale punch once
 * unlocked and a rotation shake on demand.
 */
#include "ui/UIGridExpansion.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextLabel3D.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>

namespace Agrimo {

void UIGridExpansion::Initialize(int level) {
    if (auto* text = levelText.Get()) text->text = fmt::format("{}", level);
    // Must be read before a shake has tilted the sign, because Shake returns to this rotation
    // before each repeat; so Initialize comes first.
    _baseRotation = GetTransform().Rotation();
}

void UIGridExpansion::UpdateImage(bool unlocked) {
    if (auto* o = lockImages.Get()) o->SetActive(!unlocked);
    if (auto* o = unlockImages.Get()) o->SetActive(unlocked);
    // A shake is ended by either kind of update; only an unlocked one goes on to the punch.
    _shakeTween.Kill();
    if (!unlocked) return;
    _animationTween.Kill();  // one loop at a time, should the sign be told twice
    _animationTween = GetEngine()
                          .GetService<platform::Tweens>()
                          .PunchScale(GetSceneObject(), glm::vec3(PunchStrength), PunchDuration, 1, 1.f)
                          .SetLoops(-1, platform::LoopType::Restart);
}

void UIGridExpansion::Shake() {
    if (shakeStarted_) {
        GetTransform().SetRotation(_baseRotation);
        _shakeTween = {};
    }
    shakeStarted_ = true;
    _shakeTween = GetEngine().GetService<platform::Tweens>().ShakeRotation(
        GetSceneObject(), ShakeDuration, shakeStrength, ShakeVibrato, ShakeRandomness, true);
}

// Does not reset the rotation; the next Shake after an earlier one does that.
void UIGridExpansion::StopTweens() {
    _animationTween.Kill();
    _shakeTween.Kill();
}

}  // namespace Agrimo
