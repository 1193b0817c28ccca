// What an animator reports about a playing state: its name and how far it has played.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct AnimatorStateInfo {
    std::string name;  // empty when there is no such state (no transition, no controller)
    // Passes played: 0 at entry, 1 after one length; it keeps growing past 1 (for a looping state the whole
    // part counts the loops, for a one-shot state the clip holds its last frame).
    float normalizedTime = 0.f;
    float length = 0.f;  // seconds of one pass at speed 1
    float speed = 1.f;   // the state's speed times its speed parameter
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

}  // namespace platform
