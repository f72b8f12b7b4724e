#pragma once

namespace engine {

// The keys the engine reacts to. The app maps its window's key codes to these.
enum class Key { W, A, S, D, Up, Down, Left, Right };

}  // namespace engine
