// A sprite drawn over the element's rectangle, tinted by the graphic's colour. Sprites are names that the
// renderer resolves. Filled images show only the part given by the fill amount: a horizontal or vertical
// slice of the rectangle, or a pie sector for the radial method. A sliced image stretches its sprite's
// middle and keeps its borders; the sliced-filled kind does that and is cropped by its fill amount too
// (linear methods only: radial counts as horizontal there).
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace platform {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled, SlicedFilled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Fill from the other end: right to left, top to bottom, or counter-clockwise (radial starts at the top).
    bool fillReversed = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (not a number counts as 0).
    void SetFillAmount(float amount);

    bool UsesFill() const { return type == Type::Filled || type == Type::SlicedFilled; }
    // The part of the local rectangle that is drawn: cropped for linear fills, whole otherwise (a radial fill
    // draws the sector FillAngleDegrees() of it).
    UiRect FilledRect() const;
    // Swept angle of a radial fill; 360 when the image is not radially filled.
    float FillAngleDegrees() const;

private:
    float fillAmount_ = 1.f;
};

}  // namespace platform
