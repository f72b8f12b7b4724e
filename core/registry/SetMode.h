#pragma once

namespace magicshop {

// How a single-instance registration treats a live object already registered under the type:
// None keeps it (and refuses the new one), Force replaces it.
enum class SetMode { None = 0, Force = 1 };

}  // namespace magicshop
