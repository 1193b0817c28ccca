/*
 * Applies the fill amount to an image: linear fills shorten the rectangle along one axis, a radial
 * one keeps it whole and sweeps an angle instead.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
    if (!(amount > 0.f)) {
        fillAmount_ = 0.f;  // also catches NaN
    } else {
        fillAmount_ = amount > 1.f ? 1.f : amount;
    }
}

UiRect Image::FilledRect() const {
    UiRect r = Rect().Rect();
    if (!UsesFill()) return r;
    const bool radial = fillMethod == FillMethod::Radial360;
    if (radial && type == Type::Filled) return r;
    const int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    const float length = (r.max[axis] - r.min[axis]) * fillAmount_;
    // For x from 0 to 200 and amount 0.25, the kept part is 0 to 50, or 150 to 200 when reversed.
    if (fillReversed) {
        r.min[axis] = r.max[axis] - length;
    } else {
        r.max[axis] = r.min[axis] + length;
    }
    return r;
}

float Image::FillAngleDegrees() const {
    if (type != Type::Filled || fillMethod != FillMethod::Radial360) return 360.f;
    return 360.f * fillAmount_;
}

}  // namespace platform
