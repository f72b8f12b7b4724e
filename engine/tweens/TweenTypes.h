#pragma once
#include <cstdint>

namespace engine {

// How a tween with several loops plays each loop after the first.
enum class LoopType : std::uint8_t {
    Restart,      // from the start value again
    Yoyo,         // back and forth: every second loop plays backwards, end to start
    Incremental,  // each loop continues from where the previous ended, adding the same change again
};

// The one component of a vector tween that is written; the others keep whatever they are.
enum class AxisConstraint : std::uint8_t { None, X, Y, Z };

// What a linked scene object does to its tween. Destroying the object always kills the tween
// (without completing it).
enum class LinkBehaviour : std::uint8_t {
    PauseWhileInactive,  // the tween waits while the object is inactive in the hierarchy
    KillOnDestroy,       // the tween also runs while the object is inactive
};

}  // namespace engine
