/*
 * Pushes stored frame rate and sleep preferences into the engine's global app settings on Awake.
 * The plain property setters just store a value; after Awake, SetFrameRate or SetSleepTimeout must
 * be called to apply it.
 */
#include "kit/physics/ApplicationSettings.h"

#include "engine/base/AppSettings.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

ApplicationSettings::ApplicationSettings() {
    RequestFrameCalls(0);
}

void ApplicationSettings::Awake() {
    SetFrameRate(targetFrameRate_);
    SetSleepTimeout(sleepTimeoutPreference_);
}

void ApplicationSettings::SetFrameRate(FrameRate rate) {
    // The enumerator's integer value is itself the rate handed to the engine.
    engine::AppSettings::SetTargetFrameRate(static_cast<int>(rate));
}

void ApplicationSettings::SetSleepTimeout(SleepTimeoutPreference sleepTimeout) {
    switch (sleepTimeout) {
        case SleepTimeoutPreference::Custom:
            engine::AppSettings::SetSleepTimeout(customSleepTimeoutPreference_);
            break;
        case SleepTimeoutPreference::NeverSleep:
            engine::AppSettings::SetSleepTimeout(engine::AppSettings::kNeverSleep);
            break;
        // Also catches a value outside the enumeration, which falls back to the device's own
        // setting.
        default:
            engine::AppSettings::SetSleepTimeout(engine::AppSettings::kSystemSetting);
            break;
    }
}

void ApplicationSettings::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "targetFrameRate", targetFrameRate_);
    engine::Visit(visitor, "sleepTimeoutPreference", sleepTimeoutPreference_);
    engine::Visit(visitor, "customSleepTimeoutPreference", customSleepTimeoutPreference_);
}

}  // namespace magicshop
