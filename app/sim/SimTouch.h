// The simulator's finger: gestures at screen points (taps, presses, paths, pinches) queued frame by frame
// onto the scripted touch source, so a bot touches the game only as a person would.
// Call Apply() once before each frame; a bot queues its next gesture when IsIdle().
#pragma once

#include <glm/vec2.hpp>

#include <deque>
#include <vector>

namespace platform {
class ScriptedInput;
}

namespace Agrimo::Sim {

class SimTouch {
public:
    explicit SimTouch(platform::ScriptedInput& input) : input_(input) {}

    // Down for one frame, lifted in the next, then `settle` frames with nothing.
    SimTouch& Tap(const glm::vec2& at, int settle = 2);
    // One finger down at the first point, carried through the others with `framesPerLeg` frames each leg,
    // held `holdFrames` at the end and lifted.
    SimTouch& Path(const std::vector<glm::vec2>& points, int framesPerLeg, int holdFrames = 2);
    // Down and still for `frames` frames, then lifted.
    SimTouch& Hold(const glm::vec2& at, int frames);
    // Two fingers on a horizontal line through centre, from one distance apart to the other.
    SimTouch& Pinch(const glm::vec2& centre, float fromDistance, float toDistance, int frames);
    // Nothing for this many frames.
    SimTouch& Wait(int frames);

    bool IsIdle() const { return frames_.empty(); }
    // Plays the commands of the next frame onto the touch source.
    void Apply();
    // Lifts every finger this helper put down and forgets the queue (at the end of a run).
    void ReleaseAll();
    long long Gestures() const { return gestures_; }

private:
    struct Command {
        enum class Kind { Press, Move, Release } kind;
        int id;
        glm::vec2 at;
    };
    using Frame = std::vector<Command>;


    platform::ScriptedInput& input_;
    std::deque<Frame> frames_;
    std::vector<int> down_;
    long long gestures_ = 0;
};

}  // namespace Agrimo::Sim
