/*
 * Keeps a table of held keys, written by KeyDown and KeyUp, and works out the stick from it at
 * each Read.
 */
#include "engine/input/KeyboardSource.h"

namespace engine {
namespace {
size_t Index(Key key) {
    return static_cast<size_t>(key);
}
}  // namespace

void KeyboardSource::KeyDown(Key key) {
    // The table covers the first eight keys, W to Right; F1 and Backquote fall outside and are
    // ignored.
    if (Index(key) < held_.size()) held_[Index(key)] = true;
}

void KeyboardSource::KeyUp(Key key) {
    if (Index(key) < held_.size()) held_[Index(key)] = false;
}

JoystickState KeyboardSource::Read(double) {
    auto held = [this](Key a, Key b) { return held_[Index(a)] || held_[Index(b)]; };
    bool up = held(Key::W, Key::Up), down = held(Key::S, Key::Down);
    bool left = held(Key::A, Key::Left), right = held(Key::D, Key::Right);
    JoystickState s;
    s.pressed = up || down || left || right;
    // W and Up count once together, so W, Up and D give (1, 1), normalised to about (0.71, 0.71).
    Vector2 sum{static_cast<float>(right) - static_cast<float>(left),
                static_cast<float>(up) - static_cast<float>(down)};
    s.direction = sum.Normalized();
    return s;
}

}  // namespace engine
