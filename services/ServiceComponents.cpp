/*
 * Puts the ad, analytics, notification and remote-config component types into the shared component
 * registry, so that scene and template files can name them.
 */
#include "services/ServiceComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "services/ads/AdController.h"
#include "services/ads/Advertisement.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsController.h"
#include "services/notifications/FirebaseRemoteConfigComponent.h"
#include "services/notifications/MobileNotificationsComponent.h"

namespace magicshop {

void RegisterServiceComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // Saved files refer to the string, not to the C++ type: a renamed class has to keep its string
    // here.
    registry.Register<Advertisement>("Advertisement");
    registry.Register<AdController>("AdController");
    registry.Register<Analytics>("Analytics");
    registry.Register<AnalyticsController>("AnalyticsController");
    registry.Register<MobileNotificationsComponent>("MobileNotificationsComponent");
    registry.Register<FirebaseRemoteConfigComponent>("FirebaseRemoteConfigComponent");
}

}  // namespace magicshop
