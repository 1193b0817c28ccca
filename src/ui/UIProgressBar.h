// The experience bar at the top of the HUD: the level number and the progress towards the next level,
// filled smoothly at fillBarSpeed per second while the target rises; experience items fly to its star. It
// slides out of view while a piece is selected and at the end of a farm.
#pragma once

#include "core/ItemTarget.h"
#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <string>

namespace platform {
class Image;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace platform

namespace Agrimo {

class UIProgressBar : public ItemTarget {
public:
    // Anchored Y of the bar when shown and when slid away.
    static constexpr float ShownY = 0.f;
    static constexpr float HiddenY = 750.f;
    static constexpr float SlideDuration = 0.25f;
    static constexpr float SlideDelay = 0.2f;

    explicit UIProgressBar(float fillBarSpeed = 1.f) : fillBarSpeed_(fillBarSpeed) {}

    // --- Authored
    platform::Handle<platform::RectTransform> layout;
    platform::Handle<platform::TextLabel> progressText;
    platform::Handle<platform::TextLabel> levelText;
    platform::Handle<platform::Image> fillImage;
    platform::Handle<platform::Image> star;

    std::int32_t MaxCount() const { return maxCount_; }
    void SetMaxCount(std::int32_t value) { maxCount_ = value; }
    std::int32_t CurrentCount() const { return _currentCount; }
    // Writes "{current} / {max}" and restarts the fill routine towards current / max.
    void SetCurrentCount(std::int32_t value);
    void SetLevel(std::int32_t value);
    // "Max Level" and a full target; a running fill routine keeps going towards it.
    void SetMaxLevel();

    platform::Image* Star() const { return star.Get(); }
    // Where experience items aim: the star, or the bar itself when it has none.
    platform::Transform& StarTransform() const;
    // Restarts the star's punch from its resting scale, as the money counter's icon does.
    void AnimateIcon() override;
    platform::Transform& IconTransform() const override { return StarTransform(); }

    void GameStateChanged(GameState obj);

    float FillAmount() const { return fill_; }
    float TargetFill() const { return _fillAmount; }
    const std::string& ProgressText() const { return progressText_; }
    const std::string& LevelText() const { return levelText_; }

protected:
    void OnCreate() override;

private:
    void SetFill(float value);

    float fillBarSpeed_;
    std::int32_t maxCount_ = 0;
    std::int32_t _currentCount = 0;
    float _fillAmount = 0.f;
    float fill_ = 0.f;
    platform::RoutineHandle fillRoutine_;
    platform::TweenHandle _starTween;
    std::string progressText_;
    std::string levelText_;
    bool atMaxLevel_ = false;  // the progress text reads the max-level text, written again on a language switch
};

}  // namespace Agrimo
