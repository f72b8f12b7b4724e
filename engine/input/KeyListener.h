#pragma once
#include "engine/input/Key.h"

namespace engine {

// Receives key presses and releases.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
};

}  // namespace engine
