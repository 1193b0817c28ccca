// What a land piece shows over itself: the selection bar with its inventory button and the hold arrow that
// fills while a placed piece is held. The piece drives it through this port; the HUD's widget implements it.
#pragma once

#include "platform/core/Component.h"

class Diorama;

namespace Agrimo {

class DioramaView : public platform::Component {
public:
    // Called once when the piece is created.
    virtual void Init(Diorama& diorama) = 0;
    virtual void ShowSelection(bool show, bool showInventory) = 0;
    virtual void ShowHoldArrow(bool show) = 0;
    virtual void SetHoldFill(float value) = 0;
};

}  // namespace Agrimo
