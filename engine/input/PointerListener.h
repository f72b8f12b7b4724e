#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// Receives pointer presses, moves and releases (mouse or touch) in screen pixels (origin
// bottom-left, see Screen). Pointers are told apart by id: the mouse is one pointer, every
// finger another.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    // True when the listener takes the pointer; a taken pointer's moves and release follow.
    virtual bool PointerDown(int pointerId, Vector2 position) = 0;
    virtual void PointerMove(int pointerId, Vector2 position) = 0;
    virtual void PointerUp(int pointerId, Vector2 position) = 0;
};

}  // namespace engine
