// The popup that invites the player to a survey; shown at most once per save.
#pragma once

#include "platform/core/Component.h"

namespace Agrimo {

class UISurveyPopup : public platform::Component {
public:
    void Show();
    bool IsShown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace Agrimo
