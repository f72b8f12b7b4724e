#pragma once

namespace magicshop {

// Frame rates the app may ask for; the value is the rate in frames per second.
enum class FrameRate {
    _24 = 24,
    _30 = 30,
    _50 = 50,
    _59 = 59,
    _60 = 60,
    _120 = 120,
    _150 = 150,
    _300 = 300,
};

}  // namespace magicshop
