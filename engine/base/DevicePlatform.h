#pragma once

namespace engine {

// Which kind of device the app runs on, as services that talk to phone SDKs need to know (they
// only send on a mobile platform). A desktop run can emulate a mobile one, so that those
// services really send and can be watched in their logs. Set by the app before the scene loads.
class DevicePlatform {
public:
    enum class Kind { Desktop, Mobile };

    static Kind Current();
    static bool IsMobile() { return Current() == Kind::Mobile; }
    static void Set(Kind kind);
    // "desktop" or "mobile", for reports and logs.
    static const char* Name(Kind kind);
};

}  // namespace engine
