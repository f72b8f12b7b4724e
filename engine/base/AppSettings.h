#pragma once

namespace engine {

// What the app asks of the platform beyond the scene: the frame rate to run at and how long the
// screen stays lit without input. Game code sets the values; the app's frame loop reads them (a
// window paces its frames by the rate and keeps the display awake as asked). Main thread only
// by convention; the values are atomics, so a read elsewhere is still well defined.
class AppSettings {
public:
    // The platform's own pace (no request made).
    static constexpr int kPlatformFrameRate = -1;
    // Screen sleep values besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    // Frames per second requested; kPlatformFrameRate until someone asks.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Seconds without input before the screen dims, or kNeverSleep, or kSystemSetting (the
    // device's own setting; the value until someone asks).
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace engine
