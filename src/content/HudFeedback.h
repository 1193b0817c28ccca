// Builds what answers the player's touches: the hint line on the HUD canvas, its texts, and the feedback
// component that plays the feedback table's sounds and vibrations.
#pragma once

#include "content/GameContent.h"

namespace platform {
class SceneObject;
}

namespace Agrimo {

class GameFeedback;
class UIHint;

class HudFeedback {
public:
    // Over the HUD and the tutorial's lifted parts, under the loading cover.
    static constexpr int HintSortingOrder = 160;

    static UIHint& BuildHint(platform::SceneObject& canvas);
    // The feedback component on parent, answering as the content's table says and hinting on the canvas.
    static GameFeedback& Build(platform::SceneObject& parent, platform::SceneObject& canvas,
                               const FeedbackRecord& table);
};

}  // namespace Agrimo
