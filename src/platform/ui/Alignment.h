// Where content sits inside a rectangle that is larger than it, along each axis; used by text labels and
// layout groups.
#pragma once

namespace platform {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Bottom, Middle, Top };

// Share of the free space left of (or below) the content: 0, 0.5 or 1.
inline float AlignFactor(HorizontalAlign a) {
    return a == HorizontalAlign::Left ? 0.f : (a == HorizontalAlign::Center ? 0.5f : 1.f);
}
inline float AlignFactor(VerticalAlign a) {
    return a == VerticalAlign::Bottom ? 0.f : (a == VerticalAlign::Middle ? 0.5f : 1.f);
}

}  // namespace platform
