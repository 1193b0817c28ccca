// Does exactly what the tutorial asks, step by step, with touches at the places it points at: pulls the
// first land out of the bar, confirms it, taps it until the first request is covered, claims that request,
// harvests to the first expansion's level and opens the expansion. Then it stops.
#pragma once

#include "sim/SimBot.h"

#include <glm/vec2.hpp>

namespace Agrimo::Sim {

class TutorialBot final : public SimBot {
public:
    void Update(SimContext& context) override;
    bool Finished() const override { return finished_; }

    // One upward drag out of a bar button, carried to a screen point and let go there.
    static void DragOutOfBar(SimTouch& touch, const glm::vec2& button, const glm::vec2& target);

private:
    void Act(SimContext& context, int step);
    // Leaves the next decision to at least `seconds` from now.
    void After(SimContext& context, double seconds) { resumeAt_ = context.now + seconds; }

    double resumeAt_ = 0.0;
    bool finished_ = false;
    bool claimSeen_ = false;
    glm::ivec2 land_{3, 3};
};

}  // namespace Agrimo::Sim
