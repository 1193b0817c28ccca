#include "platform/render/QualityGovernor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

QualityGovernor::QualityGovernor(Settings settings) : settings_(std::move(settings)) {
    if (settings_.ladder.empty()) settings_.ladder.push_back(Level{});
    raiseWait_ = settings_.raiseSeconds;
}

void QualityGovernor::StartFor(int devicePixelsWide, int devicePixelsHigh) {
    const float pixels =
        static_cast<float>(std::max(devicePixelsWide, 0)) * static_cast<float>(std::max(devicePixelsHigh, 0));
    const float wanted = pixels > settings_.comfortablePixels ? std::sqrt(settings_.comfortablePixels / pixels) : 1.f;
    // The ladder runs from the best level down: the first that draws no more than wanted, else the first at
    // the lowest scale.
    const auto& ladder = settings_.ladder;
    auto fits = std::find_if(ladder.begin(), ladder.end(), [&](const Level& l) { return l.renderScale <= wanted + 1e-4f; });
    if (fits == ladder.end()) {
        fits = std::min_element(ladder.begin(), ladder.end(),
                                [](const Level& a, const Level& b) { return a.renderScale < b.renderScale; });
    }
    step_ = static_cast<std::size_t>(fits - ladder.begin());
    window_.clear();
    windowSeconds_ = 0.f;
    sinceStep_ = 0.f;
    atTarget_ = 0.f;
    slowFor_ = 0.f;
    raiseWait_ = settings_.raiseSeconds;
    lastWasRaise_ = false;
}

float QualityGovernor::WindowAverage() const {
    return window_.empty() ? 0.f : windowSeconds_ / static_cast<float>(window_.size());
}

void QualityGovernor::ChangeTo(std::size_t step) {
    lastWasRaise_ = step < step_;
    step_ = step;
    sinceStep_ = 0.f;
    atTarget_ = 0.f;
    slowFor_ = 0.f;
    // What was measured at the old level says nothing about the new one.
    window_.clear();
    windowSeconds_ = 0.f;
}

bool QualityGovernor::AddFrame(float seconds) {
    // A frame longer than a second is a pause (a hidden tab, a breakpoint), not a slow device.
    if (!(seconds > 0.f) || seconds > 1.f) return false;
    sinceStep_ += seconds;
    window_.push_back(seconds);
    windowSeconds_ += seconds;
    while (window_.size() > 1 && windowSeconds_ - window_.front() >= kAverageSeconds) {
        windowSeconds_ -= window_.front();
        window_.pop_front();
    }
    // The frame rate over the last second, so one hiccup among steady frames neither counts as slow for
    // long nor breaks a stretch at the target.
    const bool slow = WindowAverage() > settings_.targetFrameSeconds * settings_.slowFactor;
    slowFor_ = slow ? slowFor_ + seconds : 0.f;
    atTarget_ = slow ? 0.f : atTarget_ + seconds;
    if (sinceStep_ < settings_.minStepSeconds) return false;

    if (slowFor_ >= settings_.slowSeconds && step_ + 1 < settings_.ladder.size()) {
        // A step up taken back: the next try waits twice as long.
        if (lastWasRaise_) raiseWait_ *= 2.f;
        ChangeTo(step_ + 1);
        return true;
    }
    if (step_ > 0 && atTarget_ >= raiseWait_) {
        ChangeTo(step_ - 1);
        return true;
    }
    // A step up that held as long as a step down could take to come is kept: the wait starts afresh.
    if (lastWasRaise_ && sinceStep_ >= std::max(settings_.minStepSeconds, settings_.slowSeconds) + kAverageSeconds) {
        lastWasRaise_ = false;
        raiseWait_ = settings_.raiseSeconds;
    }
    return false;
}

}  // namespace platform
