#pragma once
#include <string>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One candidate local notification, set in the editor. Its fire time is a whole number of hours
// from now, drawn from [MinTime, MaxTime) (exactly MinTime when the two are equal).
struct MobileNotificationsData {
    std::string Title;
    std::string Text;
    // Names of icon resources known to the platform.
    std::string SmallIcon;
    std::string LargeIcon;
    int MinTime = 0;
    int MaxTime = 0;

    void Fields(engine::FieldVisitor& visitor) {
        visitor.Field("Title", Title);
        visitor.Field("Text", Text);
        visitor.Field("SmallIcon", SmallIcon);
        visitor.Field("LargeIcon", LargeIcon);
        visitor.Field("MinTime", MinTime);
        visitor.Field("MaxTime", MaxTime);
    }
};

}  // namespace magicshop
