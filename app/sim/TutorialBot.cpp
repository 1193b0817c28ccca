/*
 * Reads the current tutorial step and answers it with one gesture at a time. Update() waits until
 * the touch queue is empty and the pause set by the last decision has passed, then hands the step
 * to Act(). Act() queues a gesture or finds its target absent, and in both cases sets the next
 * pause. Progress is judged from the game's own step, so a touch that had no effect is simply
 * tried again.
 */
#include "sim/TutorialBot.h"

#include "sim/GameSight.h"

#include "dioramas/Diorama.h"
#include "grid/GridExpansion.h"
#include "onboarding/Onboarding.h"
#include "ui/InventoryButton.h"
#include "ui/UIRequest.h"

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

#include <vector>

namespace Agrimo::Sim {

void TutorialBot::DragOutOfBar(SimTouch& touch, const glm::vec2& button, const glm::vec2& target) {
    // Straight up first so the button reads an upward drag, then on to the target in eight steps.
    const glm::vec2 lifted = button + glm::vec2(0.f, 14.f);
    std::vector<glm::vec2> points{button, button + glm::vec2(0.f, 6.f), lifted};
    for (int f = 1; f <= 8; ++f) points.push_back(lifted + (target - lifted) * (static_cast<float>(f) / 8.f));
    // Eleven points at one frame a leg make a press, 10 moves, 3 still frames and a release: 15
    // frames, or 0.25 s at 60 frames a second.
    touch.Path(points, 1, 3);
}

void TutorialBot::Update(SimContext& context) {
    // Pauses count from the decision, not from the end of the gesture: after a 0.25 s drag, a
    // pause of 0.4 s leaves 0.15 s for the game to respond.
    if (finished_ || !context.touch.IsIdle() || context.now < resumeAt_) return;
    const auto step = GameSight::TutorialStep();
    if (!step) {
        finished_ = true;
        return;
    }
    Act(context, *step);
}

void TutorialBot::Act(SimContext& context, int step) {
    SimTouch& touch = context.touch;
    // A level-up popup covers the screen: close it first (its reward is paid when it closes).
    if (platform::Button* close = GameSight::LevelUpCloseButton()) {
        touch.Tap(SimScreen::OfUi(*close));
        After(context, 1.5);
        return;
    }
    switch (step) {
        case Onboarding::ShowDragLand: {
            InventoryButton* button = GameSight::BarButton(GameSight::FirstLandId());
            const auto target = context.screen.OfTile(land_.x, land_.y);
            // Either can be absent for a while; leaving the switch retries half a second later.
            if (!button || !target) break;
            DragOutOfBar(touch, SimScreen::OfUi(*button), *target);
            After(context, 0.4);
            return;
        }
        case Onboarding::ShowValidatePosition:
            if (platform::Button* ok = GameSight::ValidateButton()) {
                touch.Tap(SimScreen::OfUi(*ok));
                After(context, 0.6);
                return;
            }
            break;
        case Onboarding::ShowTapToSpeed:
        case Onboarding::ShowUnlockExpansion: {
            GridExpansion* expansion = GameSight::UnlockableExpansion();
            // Until an expansion can be opened, or while it has no screen point, this step falls
            // through to tapping the land like the speed-up step.
            if (step == Onboarding::ShowUnlockExpansion && expansion) {
                if (const auto at = context.screen.OfWorld(expansion->GetTransform().Position())) {
                    touch.Tap(*at);
                    After(context, 3.0);
                    return;
                }
            }
            if (const auto at = context.screen.OfTile(land_.x, land_.y)) {
                touch.Tap(*at);
                After(context, 0.2);
                return;
            }
            break;
        }
        case Onboarding::ShowClearFirstOrder: {
            const auto slots = GameSight::ClaimableSlots();
            if (!slots.empty()) {
                // A card still gliding into its slot cannot be claimed: look again a second later, then tap.
                if (!claimSeen_) {
                    claimSeen_ = true;
                    After(context, 1.0);
                    return;
                }
                touch.Tap(SimScreen::OfUi(*GameSight::CardAt(slots.front())));
                After(context, 1.5);
                return;
            }
            break;
        }
        default:
            break;
    }
    // Reached when nothing could be touched, so the bot looks again in half a second instead of on
    // each frame.
    After(context, 0.5);
}

}  // namespace Agrimo::Sim
