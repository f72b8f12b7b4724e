#pragma once

namespace engine {

// The keys the engine reacts to. The app maps its window's key codes to these. Recordings store
// a key by its position here: new keys go at the end.
enum class Key { W, A, S, D, Up, Down, Left, Right, F1, Backquote };

}  // namespace engine
