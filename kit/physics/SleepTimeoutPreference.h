#pragma once

namespace magicshop {

// How the screen dims: after a custom number of seconds, never, or as the device is set.
enum class SleepTimeoutPreference {
    Custom = 0,
    NeverSleep = -1,
    SystemSetting = -2,
};

}  // namespace magicshop
