// The experience bar at the top of the HUD: the level number and the progress towards the next level,
// filled smoothly at fillBarSpeed per second while the target rises.
#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

#include <cstdint>
#include <string>

namespace Agrimo {

class UIProgressBar : public platform::Component {
public:
    explicit UIProgressBar(float fillBarSpeed = 1.f) : fillBarSpeed_(fillBarSpeed) {}

    std::int32_t MaxCount() const { return maxCount_; }
    void SetMaxCount(std::int32_t value) { maxCount_ = value; }
    std::int32_t CurrentCount() const { return _currentCount; }
    // Writes "{current} / {max}" and restarts the fill routine towards current / max.
    void SetCurrentCount(std::int32_t value);
    void SetLevel(std::int32_t value);
    // "Max Level" and a full target; a running fill routine keeps going towards it.
    void SetMaxLevel();

    float FillAmount() const { return fill_; }
    float TargetFill() const { return _fillAmount; }
    const std::string& ProgressText() const { return progressText_; }
    const std::string& LevelText() const { return levelText_; }

private:
    float fillBarSpeed_;
    std::int32_t maxCount_ = 0;
    std::int32_t _currentCount = 0;
    float _fillAmount = 0.f;
    float fill_ = 0.f;
    platform::RoutineHandle fillRoutine_;
    std::string progressText_;
    std::string levelText_;
};

}  // namespace Agrimo
