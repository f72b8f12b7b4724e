#pragma once

namespace magicshop {

// Registers the services' component types ("Advertisement", "AdController", "Analytics",
// "AnalyticsController", "MobileNotificationsComponent", "FirebaseRemoteConfigComponent") under the
// names scene and template files use. Safe to call more than once.
void RegisterServiceComponents();

}  // namespace magicshop
