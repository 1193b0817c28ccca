#include "onboarding/OnboardingKeepInView.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace Agrimo {

void OnboardingKeepInView::OnUpdate() {
    platform::ScrollView* view = scrollView.Get();
    platform::RectTransform* target = item ? item() : nullptr;
    // The player's own scrolling (a finger on the bar, or the glide it left) is never fought.
    if (!view || !target || view->IsDragging() || view->Velocity() != 0.f) return;
    const float goal = view->OffsetShowing(*target);
    const float offset = view->Offset();
    if (std::abs(goal - offset) <= SnapDistance) {
        if (goal != offset) view->SetOffset(goal);
        return;
    }
    // The tutorial runs on real time, like its delays.
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    view->SetOffset(offset + (goal - offset) * (1.f - std::exp(-dt / GlideTime)));
}

}  // namespace Agrimo
