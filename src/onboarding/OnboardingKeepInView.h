// Keeps the thing a tutorial hand points at in view inside a scroll view: while its step shows and the
// player neither drags nor flings the view, the view glides back until the item lies wholly inside it, so
// the hand (which follows the item) never points at a part of the bar scrolled out of sight.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>

namespace platform {
class RectTransform;
class ScrollView;
}  // namespace platform

namespace Agrimo {

class OnboardingKeepInView : public platform::Component {
public:
    // Seconds in which the view covers most (63 %) of the way back.
    static constexpr float GlideTime = 0.12f;
    // Closer than this (in the view's units) the view snaps onto the item.
    static constexpr float SnapDistance = 0.5f;

    // The element to keep in view, found again every frame; nothing while there is none.
    using Item = std::function<platform::RectTransform*()>;

    // --- Authored
    platform::Handle<platform::ScrollView> scrollView;
    Item item;

protected:
    void OnUpdate() override;
};

}  // namespace Agrimo
