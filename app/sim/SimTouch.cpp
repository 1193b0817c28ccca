/*
 * Turns gestures into a queue of frames, each a list of finger commands, and plays one frame per
 * Apply() onto the scripted input. An empty frame sends nothing but still takes its turn, which is
 * how waits and still fingers are timed. The fingers now down are tracked apart from the queue, so
 * a run can be cut off in the middle of a gesture.
 */
#include "sim/SimTouch.h"

#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace Agrimo::Sim {

SimTouch& SimTouch::Tap(const glm::vec2& at, int settle) {
    ++gestures_;
    frames_.push_back({{Command::Kind::Press, 0, at}});
    frames_.push_back({{Command::Kind::Release, 0, at}});
    return Wait(settle);
}

SimTouch& SimTouch::Path(const std::vector<glm::vec2>& points, int framesPerLeg, int holdFrames) {
    if (points.empty()) return *this;
    ++gestures_;
    const int legFrames = std::max(framesPerLeg, 1);
    frames_.push_back({{Command::Kind::Press, 0, points.front()}});
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int f = 1; f <= legFrames; ++f) {
            // Counting from 1 skips the leg's start, which the frame before already reached, and
            // ends exactly on the next point. Three points with 4 frames a leg and a hold of 2
            // take 1 + 8 + 2 + 1 = 12 frames.
            const float t = static_cast<float>(f) / static_cast<float>(legFrames);
            frames_.push_back({{Command::Kind::Move, 0, points[i - 1] + (points[i] - points[i - 1]) * t}});
        }
    }
    Wait(std::max(holdFrames, 0));
    frames_.push_back({{Command::Kind::Release, 0, points.back()}});
    return *this;
}

SimTouch& SimTouch::Hold(const glm::vec2& at, int frames) {
    ++gestures_;
    frames_.push_back({{Command::Kind::Press, 0, at}});
    Wait(std::max(frames, 1));
    frames_.push_back({{Command::Kind::Release, 0, at}});
    return *this;
}

SimTouch& SimTouch::Pinch(const glm::vec2& centre, float fromDistance, float toDistance, int frames) {
    ++gestures_;
    auto pair = [&](float d, Command::Kind kind) {
        return Frame{{kind, 0, centre - glm::vec2(d * 0.5f, 0.f)}, {kind, 1, centre + glm::vec2(d * 0.5f, 0.f)}};
    };
    frames_.push_back(pair(fromDistance, Command::Kind::Press));
    const int steps = std::max(frames, 1);
    for (int f = 1; f <= steps; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(steps);
        // The press already showed the starting distance, so the moves begin one step on: 200 to
        // 100 in 4 steps gives 175, 150, 125, 100.
        frames_.push_back(pair(fromDistance + (toDistance - fromDistance) * t, Command::Kind::Move));
    }
    frames_.push_back(pair(toDistance, Command::Kind::Release));
    return *this;
}

SimTouch& SimTouch::Wait(int frames) {
    for (int i = 0; i < frames; ++i) frames_.emplace_back();
    return *this;
}

void SimTouch::Apply() {
    if (frames_.empty()) return;
    const Frame frame = std::move(frames_.front());
    frames_.pop_front();
    for (const Command& c : frame) {
        switch (c.kind) {
            case Command::Kind::Press:
                input_.Press(c.id, c.at);
                // An id is listed once even if pressed twice, so ReleaseAll() lifts it once.
                if (std::find(down_.begin(), down_.end(), c.id) == down_.end()) down_.push_back(c.id);
                break;
            case Command::Kind::Move:
                input_.MoveTo(c.id, c.at);
                break;
            case Command::Kind::Release:
                input_.Release(c.id);
                down_.erase(std::remove(down_.begin(), down_.end(), c.id), down_.end());
                break;
        }
    }
}

void SimTouch::ReleaseAll() {
    // Dropping the queue also drops the releases still waiting in it, so the fingers are lifted
    // from the down list instead.
    frames_.clear();
    for (int id : down_) input_.Release(id);
    down_.clear();
}

}  // namespace Agrimo::Sim
