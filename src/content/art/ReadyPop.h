// The little pop a land gives when its production cycle completes: its models bounce once as the fill
// reaches the end, so a ready land catches the eye before its bubble opens.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Agrimo {

class GroundAnimation;

class ReadyPop : public platform::Component {
public:
    // Fill at which a cycle counts as complete.
    static constexpr float ReadyFill = 0.999f;
    static constexpr float PopDuration = 0.35f;

    platform::Handle<GroundAnimation> ground;

    int PopCount() const { return pops_; }

protected:
    void OnUpdate() override;

private:
    float last_ = 0.f;
    int pops_ = 0;
};

}  // namespace Agrimo
