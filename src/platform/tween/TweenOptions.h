// Options shared by every kind of tween: which clock drives it and how its loops repeat.
#pragma once

namespace platform {

// Scaled follows game time (the time scale slows or stops it); Real follows real time and ignores the scale.
enum class TimeMode { Scaled, Real };

// Restart plays every loop from the start value; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

}  // namespace platform
