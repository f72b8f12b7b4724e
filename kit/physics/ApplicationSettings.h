#pragma once
#include "engine/scene/Component.h"
#include "kit/physics/FrameRate.h"
#include "kit/physics/SleepTimeoutPreference.h"

namespace magicshop {

// Sets the app's frame rate and screen-sleep behaviour when it is created (before the scene
// starts): with the defaults, 60 frames per second and a screen that never dims.
class ApplicationSettings final : public engine::Component {
public:
    ApplicationSettings();

    // The editor settings (read when the component is created).
    FrameRate TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(FrameRate rate) { targetFrameRate_ = rate; }
    SleepTimeoutPreference GetSleepTimeoutPreference() const { return sleepTimeoutPreference_; }
    void SetSleepTimeoutPreference(SleepTimeoutPreference preference) {
        sleepTimeoutPreference_ = preference;
    }
    int CustomSleepTimeoutPreference() const { return customSleepTimeoutPreference_; }
    void SetCustomSleepTimeoutPreference(int seconds) { customSleepTimeoutPreference_ = seconds; }

    // Requests `rate` frames per second from the platform.
    void SetFrameRate(FrameRate rate);
    // Custom: the screen dims after customSleepTimeoutPreference seconds; NeverSleep: never;
    // anything else: as the device is set.
    void SetSleepTimeout(SleepTimeoutPreference sleepTimeout);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    FrameRate targetFrameRate_ = FrameRate::_60;
    SleepTimeoutPreference sleepTimeoutPreference_ = SleepTimeoutPreference::NeverSleep;
    int customSleepTimeoutPreference_ = 300;
};

}  // namespace magicshop
